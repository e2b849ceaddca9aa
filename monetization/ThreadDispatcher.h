#pragma once
// The kit's one road from a service thread back to the game: actions posted from any thread run
// on the main thread, in posting order, in the LateUpdate of the dispatcher object.
//
// Posting never blocks: the queue is a lock-free list that posters append to with one atomic
// exchange, and the drain takes from its head. A drain runs what was posted before it began, in
// that order, then what its own actions post (so a follower runs in the same drain); what other
// threads post meanwhile runs in the next drain, so a flood of posts cannot hold a frame.
#include <atomic>
#include <functional>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class ThreadDispatcher final : public engine::Component {
    ENGINE_COMPONENT(ThreadDispatcher)
public:
    using Action = std::function<void()>;

    // Creates the hidden, persistent "Thread Dispatcher" object unless one is live.
    static void Initialize();
    // Any thread. A null action is queued too; the drain skips it.
    static void Enqueue(Action action);

    static bool isInitialized();
    // Main thread: actions waiting for the next drain.
    static std::size_t PendingCount();

    void LateUpdate() override;
    void OnDisable() override;

    // A new engine starts with an empty queue and no dispatcher object.
    static void ResetForNewEngine();

private:
    // A multi-producer, single-consumer list: posters exchange the tail, the main thread owns the
    // head (a node whose action has already been taken).
    class ActionQueue {
    public:
        ActionQueue();
        ~ActionQueue();
        void Push(Action action);
        // The newest node linked so far (a drain's end mark).
        const void* Last() const { return tail_.load(); }
        // Takes the action after the head unless the head is last; false when the head is last or
        // the next node's poster has not linked it yet.
        bool Pop(const void* last, Action* out);
        bool At(const void* last) const { return head_ == last; }
        std::size_t Count() const;

        struct Slab;
        struct Node {
            std::atomic<Node*> next{nullptr};
            Action action;
            Slab* slab = nullptr;  // none for the first head
        };

    private:
        static Node* NewNode(Action action);
        static void Release(Node* node);

        alignas(64) std::atomic<Node*> tail_;
        alignas(64) Node* head_;
    };
    // Created on first use and never replaced.
    static ActionQueue& adEventsQueue();
    static void Drain();
    static void Run(Action& action);
    static void Report(std::exception_ptr error);

    static inline std::atomic<bool> adEventsQueueEmpty{true};
    static inline bool isInitialized_ = false;
    // What actions post from inside a drain (main thread only).
    static inline std::vector<Action> followers_;
};

}  // namespace game

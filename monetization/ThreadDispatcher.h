#pragma once
// The kit's one road from a service thread back to the game: actions posted from any thread run
// on the main thread, in posting order, in the LateUpdate of the dispatcher object.
//
// Posting never blocks: the queue is a lock-free list that each poster pushes its own node onto
// with a compare-and-exchange, writing no memory another poster owns; the drain takes the whole
// list with one exchange and runs it oldest first. A drain runs what was posted before it began,
// in that order, then what its own actions post (so a follower runs in the same drain); what
// other threads post meanwhile runs in the next drain, so a flood of posts cannot hold a frame.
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
    // A multi-producer, single-consumer list: posters push onto the top, newest first; the main
    // thread takes everything at once and turns it round.
    class ActionQueue {
    public:
        ActionQueue() = default;
        ~ActionQueue();
        void Push(Action action);
        // Takes every pending action and drops it unrun.
        void DropAll();
        struct Node;
        // Everything posted so far, oldest first, linked by next; the caller runs and releases it.
        Node* TakeAll();
        // Gives taken nodes back to their slab (their actions already cleared).
        static void Release(Node* node);
        struct Slab;
        static void Release(Slab* slab, int nodes);
        bool Empty() const { return top_.load(std::memory_order_acquire) == nullptr; }
        std::size_t Count() const;

        struct Node {
            Node* next = nullptr;
            Action action;
            Slab* slab = nullptr;
        };

    private:
        static Node* NewNode(Action action);

        alignas(64) std::atomic<Node*> top_{nullptr};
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

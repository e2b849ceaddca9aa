#pragma once
// The kit's one road from a service thread back to the game: actions posted from any thread run
// on the main thread, in posting order, in the LateUpdate of the dispatcher object.
//
// The drain holds the queue's lock while the actions run (the lock is re-entrant, so an action may
// post again and that action runs in the same drain). Hence an action must never wait on a service
// thread: that thread may itself be blocked in Enqueue behind the drain.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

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
    // Actions waiting for the next drain (any thread).
    static std::size_t PendingCount();

    void LateUpdate() override;
    void OnDisable() override;

    // A new engine starts with an empty queue and no dispatcher object.
    static void ResetForNewEngine();

private:
    struct ActionQueue {
        std::recursive_mutex lock;
        std::deque<Action> actions;
    };
    // Created on first use and never replaced; also the dispatcher's lock.
    static ActionQueue& adEventsQueue();
    static void Drain();
    static void Report(std::exception_ptr error);

    static inline std::atomic<bool> adEventsQueueEmpty{true};
    static inline bool isInitialized_ = false;
};

}  // namespace game

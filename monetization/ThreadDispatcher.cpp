#include "monetization/ThreadDispatcher.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "monetization/AdConstants.h"
#include "monetization/MonetizationLogger.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAppAnalytics.h"

namespace game {

void ThreadDispatcher::Reflect(engine::TypeBuilder<ThreadDispatcher>&) {}
ENGINE_REGISTER_COMPONENT(ThreadDispatcher);

namespace {
engine::StaticReset g_reset([] { ThreadDispatcher::ResetForNewEngine(); });
}

ThreadDispatcher::ActionQueue& ThreadDispatcher::adEventsQueue() {
    static ActionQueue queue;
    return queue;
}

void ThreadDispatcher::ResetForNewEngine() {
    std::deque<Action> dropped;
    {
        std::lock_guard lock(adEventsQueue().lock);
        dropped.swap(adEventsQueue().actions);
        adEventsQueueEmpty = true;
    }
    isInitialized_ = false;
}

void ThreadDispatcher::Initialize() {
    if (isInitialized_) return;
    isInitialized_ = true;
    auto* go = engine::GameObject::Create("Thread Dispatcher");
    go->AddComponent<ThreadDispatcher>();
    // The engine has no hide-and-don't-save flags; nothing saves scene objects back to content,
    // so surviving scene changes is what is left to ask for.
    engine::DontDestroyOnLoad(go);
}

void ThreadDispatcher::Enqueue(Action action) {
    ActionQueue& q = adEventsQueue();
    std::lock_guard lock(q.lock);
    q.actions.push_back(std::move(action));
    adEventsQueueEmpty = false;
}

bool ThreadDispatcher::isInitialized() { return isInitialized_; }

std::size_t ThreadDispatcher::PendingCount() {
    ActionQueue& q = adEventsQueue();
    std::lock_guard lock(q.lock);
    return q.actions.size();
}

void ThreadDispatcher::LateUpdate() { Drain(); }

void ThreadDispatcher::OnDisable() { isInitialized_ = false; }

void ThreadDispatcher::Drain() {
    // One atomic load per frame while nothing was posted.
    if (adEventsQueueEmpty) return;
    ActionQueue& q = adEventsQueue();
    // Held through the actions: a service thread posting now waits until the drain ends, which is
    // why an action must never wait for a service thread. Re-entrant, so an action may post again;
    // the size test before each action runs such posts in this same drain.
    std::lock_guard lock(q.lock);
    while (!q.actions.empty()) {
        Action action = std::move(q.actions.front());
        q.actions.pop_front();
        if (!action) continue;
        try {
            action();
        } catch (...) {
            Report(std::current_exception());
        }
    }
    adEventsQueueEmpty = true;
}

void ThreadDispatcher::Report(std::exception_ptr error) {
    if (AdConstants::UseLogs()) {
        const std::string what = engine::Debug::Describe(error);
        MonetizationLogger::LogException("Dispatcher : Message = " + what, error);
        return;
    }
    if (auto analytics = platform::ServiceRegistry::Get<platform::IAppAnalytics>())
        analytics->ReportError(error, "Dispatcher");
}

}  // namespace game

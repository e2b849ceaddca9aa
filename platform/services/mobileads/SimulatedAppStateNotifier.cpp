/*
 * Keeps the subscribers under a mutex and passes each real state change to them through the
 * runtime's worker, not inside the caller's own call.
 */
#include "services/mobileads/SimulatedAppStateNotifier.h"

#include <vector>

#include "services/mobileads/MobileAdsRuntime.h"

namespace platform {

int SimulatedAppStateNotifier::Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    handlers_[id] = std::move(handler);
    return id;
}

void SimulatedAppStateNotifier::Unsubscribe(int id) {
    // Declared before the lock so it is destroyed after the unlock; whatever the handler captured
    // may then call back in here without a deadlock.
    Handler dropped;
    std::lock_guard lock(mutex_);
    if (auto it = handlers_.find(id); it != handlers_.end()) {
        dropped = std::move(it->second);
        handlers_.erase(it);
    }
}

void SimulatedAppStateNotifier::SetAppState(AppState state) {
    if (!runtime_.SetAppState(state)) return;
    runtime_.Worker().Post([this, state] {
        // Handlers of delivery time: one removed meanwhile hears nothing more.
        std::vector<Handler> handlers;
        {
            // Copied under the lock but called outside it, so a handler may subscribe or
            // unsubscribe.
            std::lock_guard lock(mutex_);
            for (auto& [id, h] : handlers_) handlers.push_back(h);
        }
        for (auto& h : handlers)
            if (h) h(state);
    });
}

AppState SimulatedAppStateNotifier::Current() const { return runtime_.CurrentAppState(); }

}  // namespace platform

#pragma once
// The mobile-ads SDK's app-state notifier: tells subscribers, on the SDK's thread, when the app
// comes to the foreground or goes to the background.
#include <functional>

#include "services/mobileads/AppState.h"

namespace platform {

class IAppStateNotifier {
public:
    using Handler = std::function<void(AppState)>;
    virtual ~IAppStateNotifier() = default;

    // Returns an id for Unsubscribe.
    virtual int Subscribe(Handler handler) = 0;
    virtual void Unsubscribe(int id) = 0;
};

}  // namespace platform

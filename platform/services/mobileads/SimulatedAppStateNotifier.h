#pragma once
// The app-state notifier of the mobile-ads stand-in. A front end or a test moves the app between
// foreground and background; subscribers hear of each change on the SDK's thread.
#include <map>
#include <mutex>

#include "services/mobileads/IAppStateNotifier.h"

namespace platform {

class MobileAdsRuntime;

class SimulatedAppStateNotifier final : public IAppStateNotifier {
public:
    explicit SimulatedAppStateNotifier(MobileAdsRuntime& runtime) : runtime_(runtime) {}

    int Subscribe(Handler handler) override;
    void Unsubscribe(int id) override;

    // Test and front-end hook: no event when the state does not change.
    void SetAppState(AppState state);
    AppState Current() const;

private:
    MobileAdsRuntime& runtime_;
    mutable std::mutex mutex_;
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
};

}  // namespace platform

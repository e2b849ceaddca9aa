#pragma once
// Puts the SDK stand-ins on the engine's screen: an open full-screen ad is an overlay in the UI
// model with a close button ("AdOverlay/CloseButton"), each visible banner an object covering its
// rectangle (under "AdBanners"). On manual or stepped SDK time it also moves the SDK clocks with
// the engine's real-time clock once a frame, so a headless run sees every callback in a fixed frame.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "services/mobileads/AppState.h"
#include "services/SdkWorker.h"

namespace engine {
class GameObject;
}

namespace platform {

class SimulatedMobileAds;
class SimulatedMediationSdk;

class SimulatedAdScreen final : public engine::EngineSystem {
public:
    // Either SDK may be null. Replaces nothing: call once per engine.
    static SimulatedAdScreen* Install(engine::Engine& engine, std::shared_ptr<SimulatedMobileAds> mobileAds,
                                      std::shared_ptr<SimulatedMediationSdk> mediation);

    SimulatedAdScreen(std::shared_ptr<SimulatedMobileAds> mobileAds,
                      std::shared_ptr<SimulatedMediationSdk> mediation);

    void LateFrame() override;

    // The user leaves or returns to the app: the mobile-ads notifier hears of it, and every
    // component of the loaded scenes gets OnApplicationPause.
    void SetAppState(AppState state);

    // The user presses the overlay's close button (the same as tapping it).
    void CloseFullScreenAd();

private:
    void AdvanceClocks();
    void SyncOverlay();
    void SyncBanners();

    std::shared_ptr<SimulatedMobileAds> mobileAds_;
    std::shared_ptr<SimulatedMediationSdk> mediation_;
    SteppedClock mobileAdsClock_;
    SteppedClock mediationClock_;
    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::GameObject> banners_;
};

}  // namespace platform

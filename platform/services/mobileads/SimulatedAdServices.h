#pragma once
// Wiring of the two ad SDK stand-ins for a run of the game: creates them with one seed, provides
// them through the service registry and puts them on the engine's screen. Headless runs use
// stepped SDK time driven by the engine's clock, so the same seed gives the same run.
#include <cstdint>
#include <memory>
#include <string>

#include "services/mobileads/AppState.h"

namespace engine {
class Engine;
}

namespace platform {

class SimulatedMobileAds;
class SimulatedMediationSdk;
class SimulatedAdScreen;

struct SimulatedAdServices {
    std::shared_ptr<SimulatedMobileAds> mobileAds;
    std::shared_ptr<SimulatedMediationSdk> mediation;
    SimulatedAdScreen* screen = nullptr;

    // mobileAdsAppId: the mobile-ads SDK's application id (without one it never becomes ready).
    static SimulatedAdServices Install(engine::Engine& engine, std::uint64_t seed, bool headless,
                                       const std::string& mobileAdsAppId);

    // For the runner's script: the app goes to the background or comes back.
    void SetAppState(AppState state) const;
};

}  // namespace platform

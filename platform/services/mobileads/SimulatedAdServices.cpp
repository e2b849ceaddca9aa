/*
 * Builds both ad SDKs from one seed, publishes them in the service registry and hands the same
 * instances to the screen, so game code and the UI look at the same ads.
 */
#include "services/mobileads/SimulatedAdServices.h"

#include "services/mobileads/IMobileAds.h"
#include "services/ServiceRegistry.h"
#include "services/mobileads/SimulatedAdScreen.h"
#include "services/mobileads/SimulatedMobileAds.h"
#include "services/mediation/SimulatedMediationSdk.h"

namespace platform {

SimulatedAdServices SimulatedAdServices::Install(engine::Engine& engine, std::uint64_t seed, bool headless,
                                                 const std::string& mobileAdsAppId) {
    const auto time = headless ? SdkWorker::TimeMode::Stepped : SdkWorker::TimeMode::Real;
    MobileAdsSettings ads;
    ads.appId = mobileAdsAppId;
    ads.seed = seed;
    ads.time = time;
    // Read once here and shared by both SDKs, so a connectivity service has to be registered
    // before this call.
    ads.connectivity = ServiceRegistry::Get<IConnectivity>();
    MediationSettings mediation;
    // A different stream from the same seed, so the two SDKs do not answer in lockstep.
    mediation.seed = seed ^ 0x5DEECE66Dull;
    mediation.time = time;
    mediation.connectivity = ads.connectivity;

    SimulatedAdServices out;
    out.mobileAds = std::make_shared<SimulatedMobileAds>(ads);
    out.mediation = std::make_shared<SimulatedMediationSdk>(mediation);
    ServiceRegistry::Provide<IMobileAds>(out.mobileAds);
    ServiceRegistry::Provide<IMediationSdk>(out.mediation);
    // Meant for one call per engine: a screen that already exists comes back with the SDKs it was
    // built with.
    out.screen = SimulatedAdScreen::Install(engine, out.mobileAds, out.mediation);
    return out;
}

void SimulatedAdServices::SetAppState(AppState state) const {
    if (screen) screen->SetAppState(state);
}

}  // namespace platform

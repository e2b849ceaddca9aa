/*
 * Loads the settings of the simulated outside services, then builds the services, publishes them
 * in the global ServiceRegistry and stops their workers at the end. LoadSettings needs no engine
 * and fills a Settings, which the constructor consumes. The headless flag picks one time mode for
 * the services built here: stepped workers get their time from AfterFrame, called once per frame,
 * while real-time ones use the system clock. CancelRequests may come in from another thread,
 * before the destructor takes everything down.
 */
#include "ServiceStandIns.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/SimulatedAnalyticsMessaging.h"
#include "services/analytics/SimulatedAppAnalytics.h"
#include "services/analytics/SimulatedAttribution.h"
#include "services/android/SimulatedAndroidBridge.h"
#include "services/mediation/SimulatedMediationSdk.h"
#include "services/mobileads/SimulatedMobileAds.h"

namespace app {

bool ServiceStandIns::LoadSettings(const std::string& contentRoot, platform::NetworkMode network,
                                   const std::string& remoteConfigSource, Settings* out, std::string* error) {
    // Filled locally and moved out only at the end, so a failed load leaves *out as it was.
    Settings s;
    if (!platform::ConnectivitySettings::Load(contentRoot + "/settings/connectivity.json", &s.connectivity, error))
        return false;
    // Set after Load, so the caller's mode wins over anything Load stored in that field.
    s.connectivity.mode = network;
    s.remoteConfig.source = remoteConfigSource;
    s.remoteConfig.defaultFile = contentRoot + "/remote_config.json";
    if (!game::KitSettings::Load(contentRoot + "/settings/ads.json", &s.kit, error)) return false;
    // Comes out of the kit's values, so ads.json has to be loaded before this line.
    s.mobileAdsAppId = s.kit.Value("mobileAds", "appIdAndroid");
    *out = std::move(s);
    return true;
}

ServiceStandIns::ServiceStandIns(engine::Engine& engine, Settings settings, int seed, bool headless) {
    game::KitSettings::Install(settings.kit);
    // A negative seed wraps modulo 2^64: -1 becomes 18446744073709551615.
    const auto sdkSeed = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
    // Headless runs repeat exactly: the probe's answers and the remote configuration's latency fall due on
    // the engine's clock.
    const auto sdkTime = headless ? platform::SdkWorker::TimeMode::Stepped : platform::SdkWorker::TimeMode::Real;
    settings.connectivity.time = sdkTime;
    connectivity_ = std::make_shared<platform::HttpConnectivity>(settings.connectivity);
    platform::ServiceRegistry::Provide<platform::IConnectivity>(connectivity_);
    settings.remoteConfig.time = sdkTime;
    remoteConfig_ = std::make_shared<platform::SimulatedRemoteConfig>(settings.remoteConfig);
    platform::ServiceRegistry::Provide<platform::IRemoteConfig>(remoteConfig_);
    // No member keeps this service or the attribution one below: nothing here steps or stops them.
    platform::ServiceRegistry::Provide<platform::IAppAnalytics>(std::make_shared<platform::SimulatedAppAnalytics>());
    platform::ServiceRegistry::Provide<platform::IAttribution>(std::make_shared<platform::SimulatedAttribution>());
    platform::AnalyticsMessagingSettings messaging;
    // Headless runs repeat exactly: the service's answers fall due on the engine's clock.
    messaging.time = sdkTime;
    messaging.seed = sdkSeed;
    messaging_ = std::make_shared<platform::SimulatedAnalyticsMessaging>(messaging);
    platform::ServiceRegistry::Provide<platform::IAnalyticsMessaging>(messaging_);
    platform::AndroidBridgeSettings bridge;
    bridge.time = sdkTime;
    bridge.echoMinimum = settings.verbose ? platform::PublisherLogLevel::Message : platform::PublisherLogLevel::Warning;
    bridge_ = std::make_shared<platform::SimulatedAndroidBridge>(bridge);
    platform::ServiceRegistry::Provide<platform::IAndroidBridge>(bridge_);
    platform::SimulatedAndroidBridge::InstallOpenUrlHandler();
    // Last: the ad SDKs take the connectivity service from the registry.
    ads_ = platform::SimulatedAdServices::Install(engine, sdkSeed, headless, settings.mobileAdsAppId);
}

ServiceStandIns::~ServiceStandIns() {
    // The registry lets go first; the shared_ptr members still keep their services alive for the
    // Stop calls below.
    platform::ServiceRegistry::Reset();
    // The ad screen (an engine system) and game objects may still hold services: their threads
    // stop here all the same; later calls into them are dropped.
    if (ads_.mobileAds) ads_.mobileAds->Worker().Stop();
    if (ads_.mediation) ads_.mediation->Worker().Stop();
    messaging_->Worker().Stop();
    connectivity_->Worker().Stop();
    remoteConfig_->Worker().Stop();
    bridge_->Worker().Stop();
}

// Takes the engine's absolute time, not the length of the frame. Each worker has its own
// SteppedClock, so the pairs must not be mixed up.
void ServiceStandIns::AfterFrame(double realTime) {
    messagingClock_.AdvanceTo(realTime, messaging_->Worker());
    connectivityClock_.AdvanceTo(realTime, connectivity_->Worker());
    remoteConfigClock_.AdvanceTo(realTime, remoteConfig_->Worker());
    bridgeClock_.AdvanceTo(realTime, bridge_->Worker());
}

// The destructor stops these two workers again, so Stop has to accept a second call. The caller
// must keep this object alive until the call returns.
void ServiceStandIns::CancelRequests() {
    connectivity_->Worker().Stop();
    remoteConfig_->Worker().Stop();
}

}  // namespace app

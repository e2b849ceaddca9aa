#include "ServiceStandIns.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"
#include "engine/core/Engine.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/SimulatedAnalyticsMessaging.h"
#include "services/analytics/SimulatedAppAnalytics.h"
#include "services/analytics/SimulatedAttribution.h"
#include "services/android/SimulatedAndroidBridge.h"
#include "services/mediation/SimulatedMediationSdk.h"
#include "services/mobileads/SimulatedMobileAds.h"

namespace app {
namespace {

// "mobileAds.appIdAndroid" of the kit's settings; empty when the key is absent.
bool ReadMobileAdsAppId(const std::string& file, std::string* out, std::string* error) {
    nlohmann::json doc;
    if (!engine::ReadJsonObjectFile(file, &doc, error)) return false;
    out->clear();
    auto section = doc.find("mobileAds");
    if (section == doc.end()) return true;
    if (!section->is_object()) {
        *error = file + ": 'mobileAds' must be an object";
        return false;
    }
    auto id = section->find("appIdAndroid");
    if (id == section->end()) return true;
    if (!id->is_string()) {
        *error = file + ": 'mobileAds.appIdAndroid' must be a text";
        return false;
    }
    *out = id->get<std::string>();
    return true;
}

}  // namespace

bool ServiceStandIns::LoadSettings(const std::string& contentRoot, platform::NetworkMode network,
                                   const std::string& remoteConfigSource, Settings* out, std::string* error) {
    Settings s;
    if (!platform::ConnectivitySettings::Load(contentRoot + "/settings/connectivity.json", &s.connectivity, error))
        return false;
    s.connectivity.mode = network;
    s.remoteConfig.source = remoteConfigSource;
    s.remoteConfig.defaultFile = contentRoot + "/remote_config.json";
    if (!ReadMobileAdsAppId(contentRoot + "/settings/ads.json", &s.mobileAdsAppId, error)) return false;
    *out = std::move(s);
    return true;
}

ServiceStandIns::ServiceStandIns(engine::Engine& engine, Settings settings, int seed, bool headless) {
    const auto sdkSeed = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
    platform::ServiceRegistry::Provide<platform::IConnectivity>(
        std::make_shared<platform::HttpConnectivity>(settings.connectivity));
    remoteConfig_ = std::make_shared<platform::SimulatedRemoteConfig>(settings.remoteConfig);
    platform::ServiceRegistry::Provide<platform::IRemoteConfig>(remoteConfig_);
    platform::ServiceRegistry::Provide<platform::IAppAnalytics>(std::make_shared<platform::SimulatedAppAnalytics>());
    platform::ServiceRegistry::Provide<platform::IAttribution>(std::make_shared<platform::SimulatedAttribution>());
    platform::AnalyticsMessagingSettings messaging;
    // Headless runs repeat exactly: the service's answers fall due on the engine's clock.
    messaging.time = headless ? platform::SdkWorker::TimeMode::Stepped : platform::SdkWorker::TimeMode::Real;
    messaging.seed = sdkSeed;
    messaging_ = std::make_shared<platform::SimulatedAnalyticsMessaging>(messaging);
    platform::ServiceRegistry::Provide<platform::IAnalyticsMessaging>(messaging_);
    bridge_ = std::make_shared<platform::SimulatedAndroidBridge>();
    platform::ServiceRegistry::Provide<platform::IAndroidBridge>(bridge_);
    platform::SimulatedAndroidBridge::InstallOpenUrlHandler();
    // Last: the ad SDKs take the connectivity service from the registry.
    ads_ = platform::SimulatedAdServices::Install(engine, sdkSeed, headless, settings.mobileAdsAppId);
}

ServiceStandIns::~ServiceStandIns() {
    platform::ServiceRegistry::Reset();
    // The ad screen (an engine system) and game objects may still hold services: their threads
    // stop here all the same; later calls into them are dropped.
    if (ads_.mobileAds) ads_.mobileAds->Worker().Stop();
    if (ads_.mediation) ads_.mediation->Worker().Stop();
    messaging_->Worker().Stop();
    remoteConfig_->Worker().Stop();
    bridge_->Worker().Stop();
}

void ServiceStandIns::AfterFrame(double realTime) { messagingClock_.AdvanceTo(realTime, messaging_->Worker()); }

}  // namespace app

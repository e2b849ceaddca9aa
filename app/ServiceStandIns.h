#pragma once
// The stand-ins of every outside service for one run of the game. Created after the engine (its
// static reset clears the open-URL handler) and destroyed before it: the registry lets go of the
// services and their threads are joined while the game's objects still exist, so no SDK callback
// outlives the scene it was meant for.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "monetization/KitSettings.h"
#include "services/mobileads/AppState.h"
#include "services/connectivity/NetworkMode.h"
#include "services/ServiceRegistry.h"
#include "services/mobileads/SimulatedAdServices.h"
#include "services/mobileads/SimulatedMobileAds.h"
#include "services/analytics/SimulatedAnalyticsMessaging.h"
#include "services/analytics/SimulatedAppAnalytics.h"
#include "services/analytics/SimulatedAttribution.h"
#include "services/android/SimulatedAndroidBridge.h"
#include "services/connectivity/HttpConnectivity.h"
#include "services/mediation/SimulatedMediationSdk.h"
#include "services/remoteconfig/SimulatedRemoteConfig.h"

namespace app {

class ServiceStandIns {
public:
    // What the stand-ins read from the content folder, checked before the engine starts.
    struct Settings {
        platform::ConnectivitySettings connectivity;
        platform::RemoteConfigSettings remoteConfig;
        std::string mobileAdsAppId;
        // settings/ads.json, read here once and handed to the kit.
        game::KitSettings kit;
    };

    // Reads settings/connectivity.json and settings/ads.json under contentRoot. False with a
    // message naming the file (and the key) when one is missing or bad.
    static bool LoadSettings(const std::string& contentRoot, platform::NetworkMode network,
                             const std::string& remoteConfigSource, Settings* out, std::string* error) {
        Settings s;
        if (!platform::ConnectivitySettings::Load(contentRoot + "/settings/connectivity.json",
                                                  &s.connectivity, error))
            return false;
        s.connectivity.mode = network;
        s.remoteConfig.source = remoteConfigSource;
        s.remoteConfig.defaultFile = contentRoot + "/remote_config.json";
        if (!game::KitSettings::Load(contentRoot + "/settings/ads.json", &s.kit, error)) return false;
        s.mobileAdsAppId = s.kit.Value("mobileAds", "appIdAndroid");
        *out = std::move(s);
        return true;
    }

    ServiceStandIns(engine::Engine& engine, Settings settings, int seed, bool headless) {
        game::KitSettings::Install(settings.kit);
        const auto sdkSeed = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
        platform::ServiceRegistry::Provide<platform::IConnectivity>(
            std::make_shared<platform::HttpConnectivity>(settings.connectivity));
        remoteConfig_ = std::make_shared<platform::SimulatedRemoteConfig>(settings.remoteConfig);
        platform::ServiceRegistry::Provide<platform::IRemoteConfig>(remoteConfig_);
        platform::ServiceRegistry::Provide<platform::IAppAnalytics>(
            std::make_shared<platform::SimulatedAppAnalytics>());
        platform::ServiceRegistry::Provide<platform::IAttribution>(
            std::make_shared<platform::SimulatedAttribution>());
        platform::AnalyticsMessagingSettings messaging;
        // Headless runs repeat exactly: the service's answers fall due on the engine's clock.
        messaging.time =
            headless ? platform::SdkWorker::TimeMode::Stepped : platform::SdkWorker::TimeMode::Real;
        messaging.seed = sdkSeed;
        messaging_ = std::make_shared<platform::SimulatedAnalyticsMessaging>(messaging);
        platform::ServiceRegistry::Provide<platform::IAnalyticsMessaging>(messaging_);
        bridge_ = std::make_shared<platform::SimulatedAndroidBridge>();
        platform::ServiceRegistry::Provide<platform::IAndroidBridge>(bridge_);
        platform::SimulatedAndroidBridge::InstallOpenUrlHandler();
        // Last: the ad SDKs take the connectivity service from the registry.
        ads_ = platform::SimulatedAdServices::Install(engine, sdkSeed, headless, settings.mobileAdsAppId);
    }

    ~ServiceStandIns() {
        platform::ServiceRegistry::Reset();
        // The ad screen (an engine system) and game objects may still hold services: their threads
        // stop here all the same; later calls into them are dropped.
        if (ads_.mobileAds) ads_.mobileAds->Worker().Stop();
        if (ads_.mediation) ads_.mediation->Worker().Stop();
        messaging_->Worker().Stop();
        remoteConfig_->Worker().Stop();
        bridge_->Worker().Stop();
    }

    ServiceStandIns(const ServiceStandIns&) = delete;
    ServiceStandIns& operator=(const ServiceStandIns&) = delete;

    // For the script's `app` command.
    void SetAppState(platform::AppState state) const { ads_.SetAppState(state); }

    // After each frame: moves the stepped clocks the ad screen does not move to the engine's time.
    void AfterFrame(double realTime) {
        messagingClock_.AdvanceTo(realTime, messaging_->Worker());
    }

private:
    std::shared_ptr<platform::SimulatedRemoteConfig> remoteConfig_;
    std::shared_ptr<platform::SimulatedAnalyticsMessaging> messaging_;
    std::shared_ptr<platform::SimulatedAndroidBridge> bridge_;
    platform::SimulatedAdServices ads_;
    platform::SteppedClock messagingClock_;
};

}  // namespace app

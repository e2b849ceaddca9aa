#pragma once
// The stand-ins of every outside service for one run of the game. Created after the engine (its
// static reset clears the open-URL handler) and destroyed before it: the registry lets go of the
// services and their threads are joined while the game's objects still exist, so no SDK callback
// outlives the scene it was meant for.
#include <memory>
#include <string>

#include "monetization/KitSettings.h"
#include "services/connectivity/HttpConnectivity.h"
#include "services/connectivity/NetworkMode.h"
#include "services/mobileads/AppState.h"
#include "services/mobileads/SimulatedAdServices.h"
#include "services/remoteconfig/SimulatedRemoteConfig.h"

namespace engine {
class Engine;
}

namespace platform {
class SimulatedAnalyticsMessaging;
class SimulatedAndroidBridge;
}  // namespace platform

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
        // The device log on stderr shows info lines too.
        bool verbose = false;
    };

    // Reads settings/connectivity.json and settings/ads.json under contentRoot. False with a
    // message naming the file (and the key) when one is missing or bad.
    static bool LoadSettings(const std::string& contentRoot, platform::NetworkMode network,
                             const std::string& remoteConfigSource, Settings* out, std::string* error);

    ServiceStandIns(engine::Engine& engine, Settings settings, int seed, bool headless);
    ~ServiceStandIns();

    ServiceStandIns(const ServiceStandIns&) = delete;
    ServiceStandIns& operator=(const ServiceStandIns&) = delete;

    // For the script's `app` command.
    void SetAppState(platform::AppState state) const { ads_.SetAppState(state); }

    // After each frame: moves the stepped clocks the ad screen does not move to the engine's time.
    void AfterFrame(double realTime);

    // Any thread: ends the requests in flight (the connectivity probe, the remote-configuration fetch)
    // at once, for a run that is being stopped; those services answer nothing more.
    void CancelRequests();

private:
    std::shared_ptr<platform::SimulatedRemoteConfig> remoteConfig_;
    std::shared_ptr<platform::SimulatedAnalyticsMessaging> messaging_;
    std::shared_ptr<platform::HttpConnectivity> connectivity_;
    std::shared_ptr<platform::SimulatedAndroidBridge> bridge_;
    platform::SimulatedAdServices ads_;
    platform::SteppedClock messagingClock_;
    platform::SteppedClock connectivityClock_;
    platform::SteppedClock remoteConfigClock_;
    platform::SteppedClock bridgeClock_;
};

}  // namespace app

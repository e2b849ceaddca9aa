#pragma once
// The parts of the monetization kit the shell's screens talk to, for their tests: the ad manager
// on a scene object, and a connectivity service that answers at once, online or offline. A
// rewarded request then leaves its reward pending in the manager, for the test to grant.
#include <future>
#include <memory>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdsManager.h"
#include "services/ServiceRegistry.h"
#include "services/connectivity/IConnectivity.h"

namespace shell_test {

class InstantConnectivity final : public platform::IConnectivity {
public:
    bool online = true;
    platform::NetworkReachability Reachability() const override {
        return online ? platform::NetworkReachability::ReachableViaLocalArea
                      : platform::NetworkReachability::NotReachable;
    }
    std::shared_future<platform::ProbeResult> Probe(
        std::function<void(const platform::ProbeResult&)> onDone) override {
        platform::ProbeResult r;
        r.reachable = online;
        r.outcome = platform::ProbeResult::Outcome::Forced;
        if (onDone) onDone(r);
        std::promise<platform::ProbeResult> p;
        p.set_value(r);
        return p.get_future().share();
    }
    void SetMode(platform::NetworkMode) override {}
    platform::NetworkMode Mode() const override { return platform::NetworkMode::Online; }
    void SetProbeUrl(std::string) override {}
    std::string ProbeUrl() const override { return {}; }
    void SetProbeTimeout(std::chrono::milliseconds) override {}
    std::chrono::milliseconds ProbeTimeout() const override { return {}; }
};

// Call before the scene is built: the manager reads the kit's settings and the logging flag when created.
inline std::shared_ptr<InstantConnectivity> ProvideKitServices() {
    engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
    engine::PlayerPrefs::SetInt("UseLogs", 1);
    auto c = std::make_shared<InstantConnectivity>();
    platform::ServiceRegistry::Provide<platform::IConnectivity>(c);
    return c;
}

inline game::AdsManager* AddAdsManager() {
    return engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
}

}  // namespace shell_test

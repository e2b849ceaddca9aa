/*
 * Keeps two lasting switches in the player preferences, for logs and for the privacy policy, and
 * tests whether the network can be reached. The connectivity check is a coroutine that waits for a
 * probe without blocking a frame and answers through its callback.
 */
#include "monetization/AdConstants.h"

#include <chrono>
#include <future>

#include "engine/core/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/MobileToast.h"
#include "services/connectivity/IConnectivity.h"
#include "services/ServiceRegistry.h"

namespace game {

bool AdConstants::UseLogs() {
    if (engine::Application::isEditor) return true;
    // A missing key reads as 0, so logs stay off on a device until EnableLogs has run.
    return engine::PlayerPrefs::GetInt(kUseLogsKey, 0) == 1;
}

void AdConstants::EnableLogs() {
    MobileToast::Show("Logs Enabled", false);
    engine::PlayerPrefs::SetInt(kUseLogsKey, 1);
    engine::PlayerPrefs::Save();
}

bool AdConstants::PolicyAccepted() { return engine::PlayerPrefs::GetInt(kPrivacyPolicyKey, 0) == 1; }

void AdConstants::AcceptPolicy() {
    engine::PlayerPrefs::SetInt(kPrivacyPolicyKey, 1);
    engine::PlayerPrefs::Save();
}

bool AdConstants::InternetAvailable() {
    auto connectivity = platform::ServiceRegistry::Get<platform::IConnectivity>();
    return !connectivity || connectivity->Reachability() != platform::NetworkReachability::NotReachable;
}

engine::Coroutine AdConstants::CheckInternetConnection(std::function<void(bool)> callback) {
    auto connectivity = platform::ServiceRegistry::Get<platform::IConnectivity>();
    bool connected = false;
    std::shared_future<platform::ProbeResult> probe;
    if (connectivity) {
        // A probe that cannot even start counts as offline; the caller still hears an answer.
        try {
            probe = connectivity->Probe();
        } catch (...) {
            probe = {};
        }
    }
    // An invalid future stands for both a missing service and a probe that failed to start; either
    // way the wait is skipped.
    if (probe.valid()) {
        // A named awaitable: g++ 12 mishandles non-trivial temporaries inside co_await expressions.
        engine::WaitUntil finished{
            [probe] { return probe.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
        co_await finished;
        try {
            // get() rethrows an exception stored by the probe, hence the catch.
            connected = probe.get().reachable;
        } catch (...) {
            connected = false;
        }
    }
    if (callback) callback(connected);
}

}  // namespace game

#pragma once
// The kit's switches and connectivity tests.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Coroutine.h"
#include "monetization/AdFormat.h"

namespace game {

class AdConstants {
public:
    AdConstants() = delete;

    // Inside the editor always true; on a device true exactly when the store's "UseLogs" is 1.
    // Read afresh on every call.
    static bool UseLogs();
    // Short toast "Logs Enabled", "UseLogs" = 1, and the store saved at once.
    static void EnableLogs();

    // The store's "PrivacyPolicy" is 1.
    static bool PolicyAccepted();
    // "PrivacyPolicy" = 1, and the store saved at once.
    static void AcceptPolicy();

    // The cheap test: true unless the connectivity service reports the network as not reachable
    // (also true when no such service is installed). Sends nothing.
    static bool InternetAvailable();
    // A HEAD probe through the connectivity service (10 s time-out), then callback(connected).
    // Start it on the caller's component: StartCoroutine(AdConstants::CheckInternetConnection(cb)).
    // The answer is read on the main thread, in the first frame after the probe finished. Without
    // a connectivity service there is nothing to reach: the answer is false; a probe that fails
    // (throws) answers false as well.
    static engine::Coroutine CheckInternetConnection(std::function<void(bool)> callback);

    // The mobile-ads network's sample ad unit of a format (defined with the adapter, AdNetworkAdmob.cpp);
    // none for RewardedInt.
    static std::optional<std::string> GetAdmobTestID(AdFormat format);

    static constexpr const char* kUseLogsKey = "UseLogs";
    static constexpr const char* kPrivacyPolicyKey = "PrivacyPolicy";
};

}  // namespace game

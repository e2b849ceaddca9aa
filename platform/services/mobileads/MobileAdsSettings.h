#pragma once
// Settings of the mobile-ads SDK stand-in. Ids are configuration, never built in.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "services/mobileads/AdReward.h"
#include "services/mobileads/AdValue.h"
#include "services/connectivity/IConnectivity.h"
#include "services/LatencyRange.h"
#include "services/SdkWorker.h"

namespace platform {

struct AdFormatSimulation {
    double fillRate = 1.0;           // share of loads that get an ad
    std::int64_t minValueMicros = 0;  // what one impression earns, drawn per load
    std::int64_t maxValueMicros = 0;
};

struct MobileAdsSettings {
    // The SDK's application id; without one it never becomes ready and every load fails.
    std::string appId;
    std::uint64_t seed = 1;
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;

    LatencyRange initLatency = LatencyRange::Fixed(std::chrono::milliseconds(200));
    LatencyRange loadLatency{std::chrono::milliseconds(300), std::chrono::milliseconds(1500)};
    AdFormatSimulation banner{0.95, 200, 1500};
    AdFormatSimulation mrec{0.9, 400, 2500};
    AdFormatSimulation interstitial{0.9, 2000, 9000};
    AdFormatSimulation rewarded{0.85, 6000, 20000};
    AdFormatSimulation appOpen{0.9, 1500, 6000};
    std::string currencyCode = "USD";
    AdValuePrecision precision = AdValuePrecision::Estimated;
    AdReward reward{"Reward", 1};

    // A shown full-screen ad closes by itself after this long (0: right after its paid event).
    std::chrono::milliseconds fullScreenOpenFor{5000};
    // A loaded full-screen ad that waits longer than this can no longer be shown.
    std::chrono::milliseconds adExpiry{std::chrono::hours(1)};
    // A collapsible banner shows expanded for this long after it loads.
    std::chrono::milliseconds collapsibleExpandedFor{5000};

    // The screen in density-independent pixels (portrait when taller than wide).
    int screenWidth = 392;
    int screenHeight = 850;

    // When set and not reachable, loads fail with a network error.
    std::shared_ptr<IConnectivity> connectivity;
};

}  // namespace platform

#pragma once
// Settings of the mediation SDK stand-in.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/connectivity/IConnectivity.h"
#include "services/LatencyRange.h"
#include "services/SdkWorker.h"

namespace platform {

struct MediationFormatSimulation {
    double fillRate = 1.0;
    double minRevenue = 0;  // per impression, in units of the currency
    double maxRevenue = 0;
};

struct MediationSettings {
    std::uint64_t seed = 1;
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;

    LatencyRange initLatency = LatencyRange::Fixed(std::chrono::milliseconds(300));
    LatencyRange loadLatency{std::chrono::milliseconds(400), std::chrono::milliseconds(2000)};
    MediationFormatSimulation banner{0.9, 0.0002, 0.0015};
    MediationFormatSimulation interstitial{0.85, 0.002, 0.009};
    MediationFormatSimulation rewardedVideo{0.8, 0.006, 0.02};
    MediationFormatSimulation offerWall{0.7, 0, 0};
    // The mediated networks; each fill names one of them, drawn with the seed.
    std::vector<std::string> networks{"NetworkA", "NetworkB", "NetworkC"};
    std::string currency = "USD";
    // A shown interstitial or rewarded video closes by itself after this long, watched to the end.
    std::chrono::milliseconds fullScreenOpenFor{5000};
    // What one completed offer wall earns, in the virtual currency named here.
    std::string virtualCurrency = "Coins";
    double offerWallEarning = 10;

    // The screen in density-independent pixels, for the banner's rectangle.
    int screenWidth = 392;
    int screenHeight = 850;

    // When set and not reachable, loads fail with a network error.
    std::shared_ptr<IConnectivity> connectivity;
};

}  // namespace platform

#pragma once
// Settings of the analytics-and-messaging stand-in.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "services/SdkWorker.h"
#include "services/analytics/DependencyStatus.h"

namespace platform {

struct AnalyticsMessagingSettings {
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;
    std::chrono::milliseconds dependencyCheckLatency{150};
    std::chrono::milliseconds tokenLatency{300};
    DependencyStatus dependencies = DependencyStatus::Available;
    // When set, token requests fail with this text.
    std::optional<std::string> tokenFailure;
    // Seeds the device's messaging token.
    std::uint64_t seed = 1;
};

}  // namespace platform

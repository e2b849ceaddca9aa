#pragma once
// Why the mobile-ads SDK could not load or show an ad.
#include <string>

namespace platform {

enum class AdErrorCode : int {
    Internal = 0,
    InvalidRequest = 1,
    Network = 2,
    NoFill = 3,
    NotInitialized = 4,
    AdReused = 5,
    AdExpired = 6,
    AppInBackground = 7,
    AnotherAdShowing = 8,
    AdDestroyed = 9,
};

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;

    int Code() const { return static_cast<int>(code); }
};

}  // namespace platform

#pragma once
// Parameters of a consent-information update, with optional debug settings that take effect only
// on a listed test device.
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

}  // namespace platform

#pragma once
// SDK-wide settings applied to every later ad request.
#include <string>
#include <vector>

namespace platform {

enum class ConsentTag { Unspecified, True, False };

struct RequestConfiguration {
    ConsentTag tagForUnderAgeOfConsent = ConsentTag::Unspecified;
    ConsentTag tagForChildDirectedTreatment = ConsentTag::Unspecified;
    std::vector<std::string> testDeviceIds;

    bool operator==(const RequestConfiguration&) const = default;
};

}  // namespace platform

#pragma once
// One paid impression of the mediation SDK, as its impression events report it.
#include <string>

namespace platform {

struct MediationAdRecord {
    std::string zoneId;
    std::string network;
    double revenue = 0;  // in units of the currency
    std::string adSpaceId;
    std::string currency;
};

}  // namespace platform

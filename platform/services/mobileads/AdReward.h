#pragma once
// The reward item of a rewarded ad, as set up for its ad unit.
#include <string>

namespace platform {

struct AdReward {
    std::string type;
    double amount = 0;
};

}  // namespace platform

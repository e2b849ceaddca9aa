#pragma once
// How long a stand-in takes to answer: drawn uniformly between min and max (equal for a fixed delay).
#include <chrono>

#include "services/SeededRandom.h"

namespace platform {

struct LatencyRange {
    std::chrono::milliseconds min{0};
    std::chrono::milliseconds max{0};

    static LatencyRange Fixed(std::chrono::milliseconds d) { return {d, d}; }
    std::chrono::milliseconds Draw(SeededRandom& random) const { return random.Between(min, max); }
};

}  // namespace platform

#pragma once
// An ad-revenue record of the attribution service, created with its source name.
#include <optional>
#include <string>

namespace platform {

struct AttributionAdRevenue {
    std::string source;
    std::optional<double> revenue;
    std::string currency;
    std::optional<std::string> adRevenueNetwork;
    std::optional<std::string> adRevenueUnit;
};

}  // namespace platform

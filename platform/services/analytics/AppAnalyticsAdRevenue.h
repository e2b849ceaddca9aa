#pragma once
// One ad-revenue report of the app-analytics service; unset fields are not sent.
#include <optional>
#include <string>

#include "services/analytics/AppAnalyticsAdType.h"

namespace platform {

struct AppAnalyticsAdRevenue {
    double revenue = 0.0;
    std::string currency;
    std::optional<AppAnalyticsAdType> adType;
    std::optional<std::string> adNetwork;
    std::optional<std::string> adUnitId;
    std::optional<std::string> adPlacementName;
};

}  // namespace platform

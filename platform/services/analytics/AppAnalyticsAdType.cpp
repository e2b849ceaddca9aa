/*
 * Turns an ad type into the fixed lower-case text that ad-revenue trace records carry; the strings
 * are literals, so callers never free them.
 */
#include "services/analytics/AppAnalyticsAdType.h"

namespace platform {

const char* AppAnalyticsAdTypeName(AppAnalyticsAdType type) {
    switch (type) {
        case AppAnalyticsAdType::Native:
            return "native";
        case AppAnalyticsAdType::Banner:
            return "banner";
        case AppAnalyticsAdType::Rewarded:
            return "rewarded";
        case AppAnalyticsAdType::Interstitial:
            return "interstitial";
        case AppAnalyticsAdType::MREC:
            return "mrec";
        case AppAnalyticsAdType::AppOpen:
            return "app_open";
        case AppAnalyticsAdType::Other:
            return "other";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "other";
}

}  // namespace platform

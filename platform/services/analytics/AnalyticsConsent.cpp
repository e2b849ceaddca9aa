/*
 * Turns consent types and answers into fixed names that match their enumerators. The strings are
 * literals, so callers may keep the pointers and must not free them.
 */
#include "services/analytics/AnalyticsConsent.h"

namespace platform {

const char* AnalyticsConsentTypeName(AnalyticsConsentType type) {
    switch (type) {
        case AnalyticsConsentType::AdStorage:
            return "AdStorage";
        case AnalyticsConsentType::AnalyticsStorage:
            return "AnalyticsStorage";
        case AnalyticsConsentType::AdUserData:
            return "AdUserData";
        case AnalyticsConsentType::AdPersonalization:
            return "AdPersonalization";
    }
    // Reached only by a value outside the enumerators.
    return "AdStorage";
}

const char* AnalyticsConsentStatusName(AnalyticsConsentStatus status) {
    return status == AnalyticsConsentStatus::Granted ? "Granted" : "Denied";
}

}  // namespace platform

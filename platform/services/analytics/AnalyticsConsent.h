#pragma once
// Consent types and answers of the analytics-and-messaging service.
#include <utility>
#include <vector>

namespace platform {

enum class AnalyticsConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class AnalyticsConsentStatus { Granted, Denied };

// In the order the caller set them.
using AnalyticsConsentMap = std::vector<std::pair<AnalyticsConsentType, AnalyticsConsentStatus>>;

const char* AnalyticsConsentTypeName(AnalyticsConsentType type);
const char* AnalyticsConsentStatusName(AnalyticsConsentStatus status);

}  // namespace platform

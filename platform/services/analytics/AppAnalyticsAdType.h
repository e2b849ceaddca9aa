#pragma once
// Ad types of the app-analytics service's revenue report.
namespace platform {

enum class AppAnalyticsAdType { Native, Banner, Rewarded, Interstitial, MREC, AppOpen, Other };

const char* AppAnalyticsAdTypeName(AppAnalyticsAdType type);

}  // namespace platform

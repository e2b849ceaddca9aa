#pragma once
// Reports every paid ad impression to the three analytics services and keeps the placement of
// the last interstitial or rewarded request. Main thread only (the adapters post their reports).
#include <optional>
#include <string>

#include "monetization/AdFormat.h"
#include "monetization/AdNetwork.h"
#include "services/mobileads/AdValue.h"
#include "services/analytics/AppAnalyticsAdType.h"
#include "services/mediation/MediationAdRecord.h"

namespace game {

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // "none" until the first ad request; never cleared after a report.
    static inline std::string PlacementName = "none";

    // A mobile-ads paid event; nothing when the value is absent.
    static void ReportRevenue_Admob(const std::optional<platform::AdValue>& admobAd, AdFormat format,
                                    const std::string& adUnit);
    // A mediation impression; nothing when the record is absent.
    static void ReportRevenue_Admost(const std::optional<platform::MediationAdRecord>& revenueData,
                                     AdFormat format);
    // The "Placements" event of an interstitial or rewarded impression.
    static void ReportPlacementEvent(AdNetwork network, AdFormat format);

    // The app-analytics service's ad type of a format.
    static platform::AppAnalyticsAdType GetAdType(AdFormat format);
    // Only full-screen formats that a placement request precedes carry the placement.
    static bool isValidPlacementName(AdFormat format);
};

}  // namespace game

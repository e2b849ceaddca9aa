/*
 * Fans one paid ad impression out to three services: an "ad_impression" event for analytics and
 * messaging, a revenue record for attribution and a revenue report for app analytics. The two
 * revenue functions differ in where they take value, network and unit from, then share the same
 * helpers. Each service is looked up when the report is made and skipped on its own when absent,
 * so a missing one does not hold back the others. The placement name is shared static state read
 * at report time, so it has to be set before the report it belongs to.
 */
#include "monetization/AnalyticsManager.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Statics.h"
#include "monetization/FirebaseManager.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAnalyticsMessaging.h"
#include "services/analytics/IAppAnalytics.h"
#include "services/analytics/IAttribution.h"

namespace game {

using platform::AnalyticsParameter;
using platform::AppAnalyticsAdType;
using platform::ServiceRegistry;

namespace {

engine::StaticReset g_reset([] { AnalyticsManager::PlacementName = "none"; });

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and a plain char may be signed; the
    // unsigned cast keeps bytes above 127 in range.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Joined(const std::string& a, const std::string& b) { return a + "_" + b; }

void LogImpression(const std::string& platformName, const std::string& source, const std::string& unitName,
                   const std::string& formatName, double value, const std::string& currency) {
    // Until this flag is set the event is dropped, not queued; the callers still go on to
    // attribution and app analytics.
    if (!FirebaseManager::hasInitialized.load()) return;
    auto service = ServiceRegistry::Get<platform::IAnalyticsMessaging>();
    if (!service) return;
    service->LogEvent("ad_impression", std::vector<AnalyticsParameter>{
                                           {"ad_platform", std::string(platformName)},
                                           {"ad_source", std::string(source)},
                                           {"ad_unit_name", std::string(unitName)},
                                           {"ad_format", std::string(formatName)},
                                           {"value", value},
                                           {"currency", std::string(currency)},
                                       });
}

void ReportToAppAnalytics(double revenue, const std::string& currency, AdFormat format,
                          const std::string& network, const std::string& adUnitId) {
    auto service = ServiceRegistry::Get<platform::IAppAnalytics>();
    if (!service) return;
    platform::AppAnalyticsAdRevenue report;
    report.revenue = revenue;
    report.currency = currency;
    report.adType = AnalyticsManager::GetAdType(format);
    report.adNetwork = network;
    report.adUnitId = adUnitId;
    // A format outside this check leaves the field at its default, because PlacementName may still
    // hold the name set for an earlier full-screen ad. For an interstitial, "Level_End" is sent as
    // "level_end".
    if (AnalyticsManager::isValidPlacementName(format))
        report.adPlacementName = Lower(AnalyticsManager::PlacementName);
    service->ReportAdRevenue(report);
}

}  // namespace

void AnalyticsManager::ReportRevenue_Admob(const std::optional<platform::AdValue>& admobAd, AdFormat format,
                                           const std::string& adUnit) {
    if (!admobAd) return;
    // The quotient is a 32-bit float, as the reports have always carried it.
    const float quotient = static_cast<float>(admobAd->valueMicros) / 1000000.0f;
    // Widening keeps the float's rounding: 1,250,000 micros gives exactly 1.25, but 10,000 gives
    // the float nearest 0.01, which does not equal the double 0.01.
    const double value = quotient;
    const std::string name = AdFormatName(format);
    // The paid value's own currency goes to every service: a non-dollar amount labelled "USD"
    // would be booked at the wrong value.
    const std::string& currency = admobAd->currencyCode;

    LogImpression("Admob", "Admob_Native", Joined(name, adUnit), "Admob_" + name, value, currency);

    if (auto attribution = ServiceRegistry::Get<platform::IAttribution>()) {
        platform::AttributionAdRevenue record;
        record.source = "admob_sdk";
        record.revenue = value;
        record.currency = currency;
        attribution->TrackAdRevenue(record);
    }
    ReportToAppAnalytics(value, currency, format, "Admob_Native", adUnit);
}

void AnalyticsManager::ReportRevenue_Admost(const std::optional<platform::MediationAdRecord>& revenueData,
                                            AdFormat format) {
    if (!revenueData) return;
    const std::string name = AdFormatName(format);
    const platform::MediationAdRecord& ad = *revenueData;

    LogImpression("Admost", "AdmostAd", Joined(name, ad.adSpaceId), "Admost_" + name, ad.revenue,
                  ad.currency);

    if (auto attribution = ServiceRegistry::Get<platform::IAttribution>()) {
        platform::AttributionAdRevenue record;
        record.source = "admost_sdk";
        record.revenue = ad.revenue;
        record.currency = ad.currency;
        record.adRevenueNetwork = ad.network;
        // The attribution record takes the unit joined with the format name, while the app
        // analytics report below takes the bare ad space id.
        record.adRevenueUnit = Joined(name, ad.adSpaceId);
        attribution->TrackAdRevenue(record);
    }
    ReportToAppAnalytics(ad.revenue, ad.currency, format, ad.network, ad.adSpaceId);
}

void AnalyticsManager::ReportPlacementEvent(AdNetwork /*network*/, AdFormat format) {
    auto service = ServiceRegistry::Get<platform::IAppAnalytics>();
    if (!service) return;
    // Built by the JSON writer, so a quote or backslash in a placement cannot break the object.
    nlohmann::json member = nlohmann::json::object();
    // The placement goes out in its original case here, unlike in the revenue report, so "Shop"
    // stays "Shop".
    member[AdFormatName(format)] = PlacementName;
    // With the default error handler, dump throws on invalid UTF-8; replace substitutes U+FFFD, so
    // the event is still sent. The other arguments are the defaults, giving compact output.
    service->ReportEvent("Placements", member.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

AppAnalyticsAdType AnalyticsManager::GetAdType(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return AppAnalyticsAdType::Banner;
        case AdFormat::MREC:
            return AppAnalyticsAdType::MREC;
        case AdFormat::Interstitial:
            return AppAnalyticsAdType::Interstitial;
        case AdFormat::Rewarded:
            return AppAnalyticsAdType::Rewarded;
        case AdFormat::NativeAd:
            return AppAnalyticsAdType::Native;
        case AdFormat::RewardedInt:
            // Booked as an interstitial for revenue, although it has its own format name in
            // events.
            return AppAnalyticsAdType::Interstitial;
        // App-open impressions are booked as "other", not as the service's app-open type.
        case AdFormat::AppOpen:
        // Collapsible ads also end up as "other", not under the banner type. The return after the
        // switch also covers a value outside the enum.
        case AdFormat::Collapsible:
            break;
    }
    return AppAnalyticsAdType::Other;
}

bool AnalyticsManager::isValidPlacementName(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
           format == AdFormat::RewardedInt;
}

}  // namespace game

/*
 * Writes each app-analytics call straight to the trace on the caller's thread, with no queue or
 * worker. A shared helper starts the record and each method adds its own fields. The one piece of
 * state is an atomic logging flag.
 */
#include "services/analytics/SimulatedAppAnalytics.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"

namespace platform {
namespace {

nlohmann::json Record(const char* report) { return {{"service", "app_analytics"}, {"report", report}}; }

}  // namespace

void SimulatedAppAnalytics::SetLogging(bool enabled) {
    // Kept for Logging() to read; the report methods do not consult it, so they emit whether it is
    // on or off.
    logging_ = enabled;
    auto r = Record("logging");
    r["enabled"] = enabled;
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAppAnalytics::ReportAdRevenue(const AppAnalyticsAdRevenue& report) {
    auto r = Record("ad_revenue");
    r["revenue"] = report.revenue;
    r["currency"] = report.currency;
    // An unset optional leaves its key out altogether instead of writing null.
    if (report.adType) r["adType"] = AppAnalyticsAdTypeName(*report.adType);
    if (report.adNetwork) r["adNetwork"] = *report.adNetwork;
    if (report.adUnitId) r["adUnitId"] = *report.adUnitId;
    if (report.adPlacementName) r["adPlacementName"] = *report.adPlacementName;
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAppAnalytics::ReportEvent(std::string_view name, std::string_view json) {
    auto r = Record("event");
    r["name"] = std::string(name);
    // The payload is stored as a string and not parsed, so {"a":1} appears as quoted text, not as
    // a nested object.
    r["json"] = std::string(json);
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAppAnalytics::ReportError(std::exception_ptr error, std::string_view label) {
    auto r = Record("error");
    r["label"] = std::string(label);
    r["message"] = engine::Debug::Describe(error);
    engine::trace::Emit("analytics_report", std::move(r));
}

}  // namespace platform

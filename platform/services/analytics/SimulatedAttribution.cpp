/*
 * Writes attribution calls to the trace as they are made, on the caller's thread. The log level is
 * also held in an atomic so that it can be read back, but it does not filter the records.
 */
#include "services/analytics/SimulatedAttribution.h"

#include "engine/core/Trace.h"

namespace platform {
namespace {

nlohmann::json Record(const char* report) { return {{"service", "attribution"}, {"report", report}}; }

}  // namespace

void SimulatedAttribution::SetLogLevel(AttributionLogLevel level) {
    level_ = level;
    auto r = Record("log_level");
    r["level"] = AttributionLogLevelName(level);
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAttribution::TrackAdRevenue(const AttributionAdRevenue& record) {
    auto r = Record("ad_revenue");
    r["source"] = record.source;
    // Revenue is written whenever it is set, even as 0, while source and currency are written even
    // when empty.
    if (record.revenue) r["revenue"] = *record.revenue;
    r["currency"] = record.currency;
    if (record.adRevenueNetwork) r["network"] = *record.adRevenueNetwork;
    if (record.adRevenueUnit) r["unit"] = *record.adRevenueUnit;
    engine::trace::Emit("analytics_report", std::move(r));
}

void SimulatedAttribution::TrackThirdPartySharing(const ThirdPartySharing& record) {
    auto r = Record("third_party_sharing");
    // Three states survive in the record: true, false, and no key when no choice was given.
    if (record.enabled) r["enabled"] = *record.enabled;
    // Starting from an explicit array makes a record without options show [] instead of null.
    nlohmann::json options = nlohmann::json::array();
    for (const auto& o : record.options)
        options.push_back({{"partner", o.partner}, {"key", o.key}, {"value", o.value}});
    r["options"] = std::move(options);
    engine::trace::Emit("analytics_report", std::move(r));
}

}  // namespace platform

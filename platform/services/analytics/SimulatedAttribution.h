#pragma once
// Stand-in for the attribution service: every record becomes an "analytics_report" trace record
// with "service": "attribution".
#include <atomic>

#include "services/analytics/IAttribution.h"

namespace platform {

class SimulatedAttribution final : public IAttribution {
public:
    void SetLogLevel(AttributionLogLevel level) override;
    void TrackAdRevenue(const AttributionAdRevenue& record) override;
    void TrackThirdPartySharing(const ThirdPartySharing& record) override;

    AttributionLogLevel LogLevel() const { return level_.load(); }

private:
    std::atomic<AttributionLogLevel> level_{AttributionLogLevel::Info};
};

}  // namespace platform

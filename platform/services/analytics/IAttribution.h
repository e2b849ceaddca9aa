#pragma once
// The attribution service: ad revenue and partner data sharing. Calls return at once and are
// callable from any thread.
#include "services/analytics/AttributionAdRevenue.h"
#include "services/analytics/AttributionLogLevel.h"
#include "services/analytics/ThirdPartySharing.h"

namespace platform {

class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual void SetLogLevel(AttributionLogLevel level) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& record) = 0;
    virtual void TrackThirdPartySharing(const ThirdPartySharing& record) = 0;
};

}  // namespace platform

#pragma once
// The app-analytics service: ad revenue, named events with a JSON payload, and error reports.
// Every call returns at once and is callable from any thread.
#include <exception>
#include <string_view>

#include "services/analytics/AppAnalyticsAdRevenue.h"

namespace platform {

class IAppAnalytics {
public:
    virtual ~IAppAnalytics() = default;

    // The service's own logging (set once at start-up).
    virtual void SetLogging(bool enabled) = 0;
    virtual void ReportAdRevenue(const AppAnalyticsAdRevenue& report) = 0;
    virtual void ReportEvent(std::string_view name, std::string_view json) = 0;
    // An exception with a short label saying where it was caught.
    virtual void ReportError(std::exception_ptr error, std::string_view label) = 0;
};

}  // namespace platform

#pragma once
// Stand-in for the app-analytics service: every report becomes an "analytics_report" trace record
// with "service": "app_analytics" at the moment it is handed over.
#include <atomic>

#include "services/analytics/IAppAnalytics.h"

namespace platform {

class SimulatedAppAnalytics final : public IAppAnalytics {
public:
    void SetLogging(bool enabled) override;
    void ReportAdRevenue(const AppAnalyticsAdRevenue& report) override;
    void ReportEvent(std::string_view name, std::string_view json) override;
    void ReportError(std::exception_ptr error, std::string_view label) override;

    bool Logging() const { return logging_.load(); }

private:
    std::atomic<bool> logging_{false};
};

}  // namespace platform

#pragma once
// An app-analytics double that keeps the revenue reports and events the kit sends it (from any
// thread; read them under mutex).
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/analytics/IAppAnalytics.h"

namespace kit_test {

class RecordingAppAnalytics final : public platform::IAppAnalytics {
public:
    void SetLogging(bool) override {}
    void ReportAdRevenue(const platform::AppAnalyticsAdRevenue& r) override {
        std::lock_guard lock(mutex);
        revenues.push_back(r);
    }
    void ReportEvent(std::string_view name, std::string_view json) override {
        std::lock_guard lock(mutex);
        events.emplace_back(std::string(name), std::string(json));
    }
    void ReportError(std::exception_ptr, std::string_view) override {}

    std::mutex mutex;
    std::vector<platform::AppAnalyticsAdRevenue> revenues;
    std::vector<std::pair<std::string, std::string>> events;
};

}  // namespace kit_test

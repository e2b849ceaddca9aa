#pragma once
// Log levels of the analytics-and-messaging service, in the service's order.
namespace platform {

enum class AnalyticsLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

const char* AnalyticsLogLevelName(AnalyticsLogLevel level);

}  // namespace platform

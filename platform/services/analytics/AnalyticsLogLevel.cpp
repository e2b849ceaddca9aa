/*
 * Maps a log level to its name as a string literal, which callers never free. A value outside the
 * enumerators yields "Info", so the result is never null.
 */
#include "services/analytics/AnalyticsLogLevel.h"

namespace platform {

const char* AnalyticsLogLevelName(AnalyticsLogLevel level) {
    switch (level) {
        case AnalyticsLogLevel::Verbose:
            return "Verbose";
        case AnalyticsLogLevel::Debug:
            return "Debug";
        case AnalyticsLogLevel::Info:
            return "Info";
        case AnalyticsLogLevel::Warning:
            return "Warning";
        case AnalyticsLogLevel::Error:
            return "Error";
        case AnalyticsLogLevel::Assert:
            return "Assert";
    }
    return "Info";
}

}  // namespace platform

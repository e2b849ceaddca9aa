/*
 * Maps an attribution log level to the lower-case literal that the level-change trace record
 * carries.
 */
#include "services/analytics/AttributionLogLevel.h"

namespace platform {

const char* AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // A value outside the enumerators, for instance 7 cast to the type when Suppress is 6, ends
    // here and reads as Info.
    return "info";
}

}  // namespace platform

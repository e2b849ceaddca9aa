#pragma once
// Log levels of the attribution service; Suppress silences it.
namespace platform {

enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

const char* AttributionLogLevelName(AttributionLogLevel level);

}  // namespace platform

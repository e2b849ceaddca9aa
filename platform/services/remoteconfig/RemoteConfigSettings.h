#pragma once
// Settings of the remote-configuration stand-in.
#include <chrono>
#include <optional>
#include <string>

#include "services/SdkWorker.h"

namespace platform {

struct RemoteConfigSettings {
    // A local file or an http(s) URL holding one JSON object: key -> value. Empty: defaultFile.
    std::string source;
    // The configuration that ships with the game (content/remote_config.json).
    std::string defaultFile;
    std::chrono::milliseconds initLatency{100};
    std::chrono::milliseconds fetchTimeout{10000};
    // When set, the services core fails to initialise with this message.
    std::optional<std::string> initFailure;
    // Headless runs step it on the engine's clock, so the latency ends on the same frame every run.
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;
};

}  // namespace platform

#pragma once
// Settings of the connectivity service: its mode and the probe's address and time-out.
// content/settings/connectivity.json holds the shipped values.
#include <chrono>
#include <string>

#include "services/SdkWorker.h"
#include "services/connectivity/NetworkMode.h"

namespace platform {

struct ConnectivitySettings {
    NetworkMode mode = NetworkMode::Online;
    std::string probeUrl = "https://www.wikipedia.org/";
    std::chrono::milliseconds probeTimeout{10000};
    // Stepped in headless runs, so an answer reaches the game on the same frame every run.
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;

    // Reads {"probeUrl": "...", "probeTimeoutSeconds": N} from file; missing keys keep their
    // defaults. False with a message naming the file and key on a bad file.
    static bool Load(const std::string& file, ConnectivitySettings* out, std::string* error);
};

}  // namespace platform

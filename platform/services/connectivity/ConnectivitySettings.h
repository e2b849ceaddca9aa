#pragma once
// Settings of the connectivity service: its mode and the probe's address and time-out.
// content/settings/connectivity.json holds the shipped values.
#include <chrono>
#include <string>

#include "services/connectivity/NetworkMode.h"

namespace platform {

struct ConnectivitySettings {
    NetworkMode mode = NetworkMode::Online;
    std::string probeUrl = "https://www.wikipedia.org/";
    std::chrono::milliseconds probeTimeout{10000};

    // Reads {"probeUrl": "...", "probeTimeoutSeconds": N} from file; missing keys keep their
    // defaults. False with a message naming the file and key on a bad file.
    static bool Load(const std::string& file, ConnectivitySettings* out, std::string* error);
};

}  // namespace platform

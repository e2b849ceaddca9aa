#pragma once
// The runner's command line.
#include <string>
#include <vector>

#include "services/connectivity/NetworkMode.h"

namespace app {

struct RunnerOptions {
    bool headless = false;
    double seconds = -1;  // < 0: until the script ends (or 10 s headless without a script)
    int fps = 60;
    std::string script;
    std::string trace;
    std::string dataDir;
    std::string remoteConfig;  // a file or an http(s) URL; empty: the shipped defaults
    platform::NetworkMode network = platform::NetworkMode::Online;
    std::string contentDir;
    int seed = 0;
    bool dumpScene = false;
    bool listComponents = false;
    bool help = false;
};

// Parses argv; a bad flag is an error naming it.
bool ParseArgs(const std::vector<std::string>& args, RunnerOptions* out, std::string* error);
std::string Usage();
std::string DefaultDataDir();

}  // namespace app

#pragma once
// The runner's command line.
#include <string>
#include <vector>

#include "services/connectivity/NetworkMode.h"
#include "services/consent/UserConsentSettings.h"

namespace app {

struct RunnerOptions {
    bool headless = false;
    double seconds = -1;  // < 0: until the script ends (or 10 s without a script)
    int fps = 60;
    std::string script;
    std::string trace;
    std::string dataDir;       // empty: a fresh temporary folder headless, the player's folder otherwise
    std::string remoteConfig;  // a file or an http(s) URL; empty: the shipped defaults
    platform::NetworkMode network = platform::NetworkMode::Online;
    platform::ConsentRegion consentRegion = platform::ConsentRegion::NotEEA;  // the device's geography
    std::string contentDir;  // empty: the content shipped with the executable
    std::string scene;       // empty: boot hands over to the build's next scene
    int seed = 0;
    int windowWidth = 1280;  // --window WxH
    int windowHeight = 720;
    std::string screenshot;  // a PNG of the last frame, written at the end of a windowed run
    bool verbose = false;  // stderr shows info lines too, not only warnings and errors
    bool dumpScene = false;
    bool listComponents = false;
    bool check = false;
    std::string replay;  // a trace whose inputs are played again  // build every scene and prefab, report the broken ones, and exit
    bool help = false;
    bool version = false;
};

// Parses argv (without the program name); a bad flag is an error naming it. `--help` and
// `--version` set their fields and parse as success.
bool ParseArgs(const std::vector<std::string>& args, RunnerOptions* out, std::string* error);
// Every flag with its meaning, and the exit codes.
std::string Usage();
std::string VersionText();
// "online", "offline" or "probe"; false (and *out left as it was) for anything else.
bool ParseNetworkMode(const std::string& s, platform::NetworkMode* out);
// The player's saved progress: $XDG_DATA_HOME/citypatrol, else ~/.local/share/citypatrol.
std::string DefaultDataDir();

}  // namespace app

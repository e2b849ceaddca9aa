#include "Options.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace app {
namespace {

bool ParseInt(const std::string& s, int lo, int hi, int* out) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        if (used != s.size() || v < lo || v > hi) return false;
        *out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseSeconds(const std::string& s, double* out) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !(v >= 0) || v > 1e7) return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// A local file, or an http(s) URL with a host.
bool ValidRemoteConfigSource(const std::string& s) {
    if (s.empty()) return false;
    auto scheme = s.find("://");
    if (scheme == std::string::npos) return true;
    std::string name = s.substr(0, scheme);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "http" && name != "https") return false;
    std::string rest = s.substr(scheme + 3);
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool ParseNetworkMode(const std::string& s, platform::NetworkMode* out) {
    if (s == "online") *out = platform::NetworkMode::Online;
    else if (s == "offline") *out = platform::NetworkMode::Offline;
    else if (s == "probe") *out = platform::NetworkMode::Probe;
    else return false;
    return true;
}

}  // namespace

std::string Usage() {
    return "usage: citypatrol [--headless] [--seconds S] [--fps N] [--script FILE] [--trace FILE]\n"
           "                  [--data-dir DIR] [--remote-config FILE|URL] [--network online|offline|probe]\n"
           "                  [--seed N] [--dump-scene] [--content DIR] [--list-components]\n";
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/citypatrol";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/citypatrol";
    return "citypatrol-data";
}

bool ParseArgs(const std::vector<std::string>& args, RunnerOptions* o, std::string* error) {
    bool networkGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string* v) {
            if (i + 1 >= args.size()) {
                *error = "flag " + a + " needs a value";
                return false;
            }
            *v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o->headless = true;
        } else if (a == "--dump-scene") {
            o->dumpScene = true;
        } else if (a == "--list-components") {
            o->listComponents = true;
        } else if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--seconds") {
            if (!value(&v)) return false;
            if (!ParseSeconds(v, &o->seconds)) {
                *error = "--seconds: '" + v + "' is not a number of seconds";
                return false;
            }
        } else if (a == "--fps") {
            if (!value(&v)) return false;
            if (!ParseInt(v, 1, 1000, &o->fps)) {
                *error = "--fps: '" + v + "' is not a whole number from 1 to 1000";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(&v)) return false;
            if (!ParseInt(v, -2147483647, 2147483647, &o->seed)) {
                *error = "--seed: '" + v + "' is not a whole number";
                return false;
            }
        } else if (a == "--script") {
            if (!value(&o->script)) return false;
        } else if (a == "--trace") {
            if (!value(&o->trace)) return false;
        } else if (a == "--data-dir") {
            if (!value(&o->dataDir)) return false;
        } else if (a == "--remote-config") {
            if (!value(&v)) return false;
            if (!ValidRemoteConfigSource(v)) {
                *error = "--remote-config: '" + v + "' is neither a file nor an http(s) URL";
                return false;
            }
            o->remoteConfig = v;
        } else if (a == "--network") {
            if (!value(&v)) return false;
            if (!ParseNetworkMode(v, &o->network)) {
                *error = "--network: '" + v + "' is not one of online, offline, probe";
                return false;
            }
            networkGiven = true;
        } else if (a == "--content") {
            if (!value(&o->contentDir)) return false;
        } else {
            *error = "unknown flag '" + a + "'";
            return false;
        }
    }
    // Headless runs must not depend on the machine's network; a player's run asks it.
    if (!networkGiven && !o->headless) o->network = platform::NetworkMode::Probe;
    return true;
}

}  // namespace app

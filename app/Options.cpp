#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "EditDistance.h"
#include "Script.h"
#include "engine/core/Application.h"
#include "services/consent/SimulatedConsentScreen.h"

namespace app {

bool ParseNetworkMode(const std::string& s, platform::NetworkMode* out) {
    if (s == "online") *out = platform::NetworkMode::Online;
    else if (s == "offline") *out = platform::NetworkMode::Offline;
    else if (s == "probe") *out = platform::NetworkMode::Probe;
    else return false;
    return true;
}

namespace {

bool ParseInt(const std::string& s, long lo, long hi, int* out) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseSeconds(const std::string& s, double* out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !(v >= 0) || v > 1e7) return false;
    *out = v;
    return true;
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

// "1280x720": each side from 64 to 16384 pixels.
bool ParseWindowSize(const std::string& s, int* w, int* h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(s.substr(0, x), 64, 16384, w) && ParseInt(s.substr(x + 1), 64, 16384, h);
}

// A validator whose message follows "--flag: ".
CLI::Validator Rule(std::function<bool(const std::string&)> ok, std::string what) {
    return CLI::Validator(
        [ok = std::move(ok), what = std::move(what)](std::string& v) {
            return ok(v) ? std::string() : "'" + v + "' " + what;
        },
        "");
}

const char* const kExitCodes =
    "Exit codes:\n"
    "  0  the run ended: end of the script, `quit`, the time limit, or the game quit\n"
    "  2  a bad flag, script line, content file, saved store or other file; the message names what\n"
    "     and where (a script line by its number, a file with the system's reason)\n"
    "  3  a script line that could not be carried out (missing object, no button or slider, a\n"
    "     control a player could not press: inactive, not interactable or covered, `wait-scene`\n"
    "     timed out); the message names the line and the reason\n";

std::string Footer() {
    return std::string(kExitCodes) +
           "\nScript commands (--script FILE): one a line, '#' starts a comment; words split at any\n"
           "whitespace; a name with spaces is the rest of its line or one word in double quotes:\n" +
           ScriptHelp() +
           "\nExample:\n"
           "  citypatrol --headless --scene Menu --script menu.txt --trace out.jsonl\n"
           "  with menu.txt:\n"
           "    save Coins 500\n"
           "    wait-scene Menu\n"
           "    tap Canvas/MainMenuPanel/SettingsButton\n"
           "    slider Canvas/SettingPanel/MusicSlider 0.5\n"
           "    quit\n";
}

// " (did you mean '--seconds'?)" for the first unknown flag, when one is close.
std::string ClosestFlag(const CLI::App& cli, const std::vector<std::string>& extras) {
    for (const std::string& extra : extras) {
        if (extra.rfind("--", 0) != 0) continue;
        const std::string name = extra.substr(2, extra.find('=') == std::string::npos ? std::string::npos
                                                                                        : extra.find('=') - 2);
        std::string best;
        size_t bestD = std::max<size_t>(3, name.size() / 2) + 1;
        for (const CLI::Option* opt : cli.get_options())
            for (const std::string& l : opt->get_lnames())
                if (size_t d = EditDistance(name, l); d < bestD) {
                    bestD = d;
                    best = l;
                }
        return best.empty() ? "" : " (did you mean '--" + best + "'?)";
    }
    return {};
}

// Text values land here and are checked by the validators; the typed fields are filled after.
struct Raw {
    std::string seconds, fps, seed, network, remoteConfig, consentRegion, window;
};

void Describe(CLI::App& cli, RunnerOptions& o, Raw& raw) {
    cli.description("City Patrol: boots the game, plays an optional script, and stops.");
    cli.set_help_flag("-h,--help", "print this help: every flag and the exit codes");
    cli.set_version_flag("--version", VersionText(), "print the game's version and exit");
    cli.add_flag("--headless", o.headless, "virtual clock, no window, as fast as the CPU allows, exactly repeatable");
    cli.add_option("--seconds", raw.seconds,
                   "stop after S seconds (default: a script runs to its end, a window until it is closed, else 10)")
        ->type_name("S")
        ->check(Rule([](const std::string& v) { double d; return ParseSeconds(v, &d); },
                     "is not a number of seconds from 0 to 10000000"));
    cli.add_option("--fps", raw.fps, "frames per second of the clock (default 60)")
        ->type_name("N")
        ->check(Rule([](const std::string& v) { int n; return ParseInt(v, 1, 1000, &n); },
                     "is not a whole number from 1 to 1000"));
    cli.add_option("--script", o.script, "play the commands of FILE, one a line (see README.md)")
        ->type_name("FILE")
        ->check(Rule([](const std::string& v) { return !v.empty(); }, "is not a file name"));
    cli.add_option("--trace", o.trace, "write JSON lines, one per externally visible event and scripted input")
        ->type_name("FILE")
        ->check(Rule([](const std::string& v) { return !v.empty(); }, "is not a file name"));
    cli.add_option("--data-dir", o.dataDir,
                   "where the saved progress lives (default: a fresh temporary folder headless, "
                   "$XDG_DATA_HOME/citypatrol otherwise)")
        ->type_name("DIR")
        ->check(Rule([](const std::string& v) { return !v.empty(); }, "is not a folder name"));
    cli.add_option("--remote-config", raw.remoteConfig,
                   "remote configuration source (default: the content's remote_config.json)")
        ->type_name("FILE|URL")
        ->check(Rule(ValidRemoteConfigSource, "is neither a file nor an http(s) URL"));
    cli.add_option("--network", raw.network,
                   "the connectivity answer: online, offline, or probe for a real request "
                   "(default online headless, probe otherwise)")
        ->type_name("online|offline|probe")
        ->check(Rule([](const std::string& v) { platform::NetworkMode m; return ParseNetworkMode(v, &m); },
                     "is not one of online, offline, probe"));
    cli.add_option("--consent-region", raw.consentRegion,
                   "the device's geography for the consent module: eea or other (default other)")
        ->type_name("eea|other")
        ->check(Rule([](const std::string& v) { platform::ConsentRegion r; return platform::SimulatedConsentScreen::ParseRegion(v, &r); },
                     "is not one of eea, other"));
    cli.add_option("--seed", raw.seed, "seed of the game's random numbers (default 0)")
        ->type_name("N")
        ->check(Rule(
            [](const std::string& v) {
                int n;
                return ParseInt(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &n);
            },
            "is not a whole number"));
    cli.add_option("--scene", o.scene, "boot hands over to the build's scene NAME instead of the next one")
        ->type_name("NAME")
        ->check(Rule([](const std::string& v) { return !v.empty(); }, "is not a scene name"));
    cli.add_option("--content", o.contentDir, "another content folder (scenes, prefabs, settings)")
        ->type_name("DIR")
        ->check(Rule([](const std::string& v) { return !v.empty(); }, "is not a folder name"));
    cli.add_option("--window", raw.window, "the window's size in pixels (default 1280x720)")
        ->type_name("WxH")
        ->check(Rule([](const std::string& v) { int w, h; return ParseWindowSize(v, &w, &h); },
                     "is not a size such as 1280x720 (64 to 16384 pixels a side)"));
    cli.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE at the end (window only)")
        ->type_name("FILE")
        ->check(Rule([](const std::string& v) { return !v.empty(); }, "is not a file name"));
    cli.add_flag("-v,--verbose", o.verbose,
                 "stderr shows the game's info lines too (by default warnings and errors only; the trace "
                 "gets every line)");
    cli.add_flag("--dump-scene", o.dumpScene, "print the live object tree as JSON at the end");
    cli.add_option("--replay", o.replay,
                   "play the inputs a trace recorded again, with its seed, flags and scene; the new trace "
                   "equals it")
        ->type_name("TRACE")
        ->excludes("--script")
        ->check(Rule([](const std::string& v) { return !v.empty(); }, "is not a file name"));
    cli.add_flag("--check", o.check,
                 "build every scene and prefab of the content, report each broken one (exit 2) and exit");
    cli.add_flag("--list-components", o.listComponents, "print every registered component type and exit");
    cli.footer(Footer());
}

}  // namespace

std::string VersionText() { return "citypatrol " + engine::Application::version; }

std::string Usage() {
    CLI::App cli("", "citypatrol");
    RunnerOptions o;
    Raw raw;
    Describe(cli, o, raw);
    return cli.help();
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/citypatrol";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/citypatrol";
    return "citypatrol-data";
}

bool ParseArgs(const std::vector<std::string>& args, RunnerOptions* o, std::string* error) {
    CLI::App cli("", "citypatrol");
    RunnerOptions parsed;
    Raw raw;
    Describe(cli, parsed, raw);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        o->help = true;
        return true;
    } catch (const CLI::CallForVersion&) {
        o->version = true;
        return true;
    } catch (const CLI::ExtrasError& e) {
        *error = e.what() + ClosestFlag(cli, cli.remaining());
        return false;
    } catch (const CLI::ParseError& e) {
        *error = e.what();
        return false;
    }
    if (!raw.seconds.empty()) ParseSeconds(raw.seconds, &parsed.seconds);
    if (!raw.fps.empty()) ParseInt(raw.fps, 1, 1000, &parsed.fps);
    if (!raw.seed.empty())
        ParseInt(raw.seed, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &parsed.seed);
    if (!raw.window.empty()) ParseWindowSize(raw.window, &parsed.windowWidth, &parsed.windowHeight);
    parsed.remoteConfig = raw.remoteConfig;
    if (!raw.consentRegion.empty()) platform::SimulatedConsentScreen::ParseRegion(raw.consentRegion, &parsed.consentRegion);
    // Headless runs must not depend on the machine's network; a player's run asks it.
    if (!raw.network.empty())
        ParseNetworkMode(raw.network, &parsed.network);
    else if (!parsed.headless)
        parsed.network = platform::NetworkMode::Probe;
    *o = std::move(parsed);
    return true;
}

}  // namespace app

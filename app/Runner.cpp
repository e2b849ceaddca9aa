#include "Runner.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "Script.h"
#include "ServiceStandIns.h"
#include "engine/core/Debug.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/UI.h"

#ifndef CITYPATROL_CONTENT_DIR
#define CITYPATROL_CONTENT_DIR "content"
#endif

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

engine::GameObject* FindAnywhere(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.front() == '/') p.erase(0, 1);
    for (engine::Scene* s : engine::Engine::Current().loadedScenes())
        if (auto* g = s->FindPath(p)) return g;
    return nullptr;
}

engine::TouchPhase PhaseOf(const std::string& s) {
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "stationary") return engine::TouchPhase::Stationary;
    if (s == "ended") return engine::TouchPhase::Ended;
    return engine::TouchPhase::Canceled;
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
           "                  [--seed N] [--dump-scene] [--content DIR]\n";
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

int Run(const RunnerOptions& opt) {
    std::vector<ScriptCommand> script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) {
            std::cerr << "citypatrol: cannot read script " << opt.script << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (!ParseScript(ss.str(), opt.script, &script, &error)) {
            std::cerr << "citypatrol: " << error << "\n";
            return 2;
        }
    }
    if (!opt.trace.empty() && !engine::trace::OpenFile(opt.trace)) {
        std::cerr << "citypatrol: cannot write trace file " << opt.trace << "\n";
        return 2;
    }
    engine::Debug::SetEcho(true);

    engine::Content::SetRoot(opt.contentDir.empty() ? CITYPATROL_CONTENT_DIR : opt.contentDir);
    std::string error;
    if (!engine::Content::LoadProject(&error)) {
        std::cerr << "citypatrol: " << error << "\n";
        return 2;
    }

    std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    auto store = engine::SqliteKeyValueStore::Open(dataDir, &error);
    if (!store) {
        std::cerr << "citypatrol: saved progress unavailable: " << error << "\n";
        return 2;
    }
    ServiceStandIns::Settings serviceSettings;
    if (!ServiceStandIns::LoadSettings(engine::Content::Root(), opt.network, opt.remoteConfig,
                                       &serviceSettings, &error)) {
        std::cerr << "citypatrol: " << error << "\n";
        return 2;
    }

    engine::Engine::Options eo;
    eo.frameTime = 1.0f / static_cast<float>(opt.fps);
    eo.seed = opt.seed;
    eo.store = store.get();
    if (!opt.headless) eo.clock = std::make_unique<engine::SystemClock>();
    int exitCode = 0;
    {
        engine::Engine engine(std::move(eo));
        // Declared after the engine, so it goes first.
        ServiceStandIns services(engine, std::move(serviceSettings), opt.seed, opt.headless);
        engine::trace::Emit("runner_start", {{"headless", opt.headless}, {"fps", opt.fps}, {"seed", opt.seed}});
        if (!engine.Boot(0)) {
            std::cerr << "citypatrol: the boot scene failed to load\n";
            return 2;
        }
        const double limit = opt.seconds >= 0 ? opt.seconds : (script.empty() ? 10.0 : -1.0);
        auto timeUp = [&] { return limit >= 0 && engine.realTime() + 1e-9 >= limit; };
        double lastFrame = engine.realTime();
        auto step = [&] {
            if (opt.headless) {
                engine.StepFrame();
                services.AfterFrame(engine.realTime());
            } else {
                // Without a window yet, the desktop build paces frames on the wall clock.
                double wait = engine.frameTime() - (engine.realTime() - lastFrame);
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                lastFrame = engine.realTime();
                engine.Frame();
            }
        };
        for (const auto& c : script) {
            if (engine.quitRequested || timeUp()) break;
            switch (c.kind) {
                case ScriptCommand::Kind::Wait: {
                    double end = engine.realTime() + c.number - 1e-9;
                    while (engine.realTime() < end && !engine.quitRequested && !timeUp()) step();
                    break;
                }
                case ScriptCommand::Kind::Frames:
                    for (int i = 0; i < static_cast<int>(c.number) && !engine.quitRequested && !timeUp(); ++i) step();
                    break;
                case ScriptCommand::Kind::Tap:
                case ScriptCommand::Kind::Slider: {
                    engine::GameObject* g = FindAnywhere(c.target);
                    if (!g) {
                        std::cerr << "citypatrol: " << opt.script << ":" << c.line << ": no object '" << c.target << "'\n";
                        exitCode = 3;
                        break;
                    }
                    bool ok = false;
                    if (c.kind == ScriptCommand::Kind::Tap) {
                        auto* b = g->GetComponent<engine::Button>();
                        ok = b && b->Click();
                    } else {
                        auto* s = g->GetComponent<engine::Slider>();
                        ok = s && s->UserSet(static_cast<float>(c.number));
                    }
                    engine::trace::Emit(c.kind == ScriptCommand::Kind::Tap ? "tap" : "slider",
                                        {{"path", c.target}, {"handled", ok}});
                    break;
                }
                case ScriptCommand::Kind::Key:
                    if (c.arg == "press") {
                        engine::Input::SetKey(c.target, true);
                        step();
                        engine::Input::SetKey(c.target, false);
                    } else {
                        engine::Input::SetKey(c.target, c.arg == "down");
                    }
                    break;
                case ScriptCommand::Kind::Axis: engine::Input::SetAxis(c.target, static_cast<float>(c.number)); break;
                case ScriptCommand::Kind::Touch: {
                    engine::Touch t;
                    t.fingerId = static_cast<int>(c.number);
                    t.position = engine::Vector2{static_cast<float>(c.x), static_cast<float>(c.y)};
                    t.phase = PhaseOf(c.arg);
                    engine::Input::SetTouches({t});
                    break;
                }
                case ScriptCommand::Kind::App:
                    services.SetAppState(c.arg == "background" ? platform::AppState::Background
                                                               : platform::AppState::Foreground);
                    break;
                case ScriptCommand::Kind::Quit: engine.quitRequested = true; break;
            }
            if (exitCode) break;
        }
        while (limit >= 0 && !timeUp() && !engine.quitRequested && !exitCode) step();
        if (opt.dumpScene) std::cout << engine::DumpScenes().dump(2) << "\n";
        engine::trace::Emit("runner_stop", {{"frames", engine.frameCount()}});
    }
    store->Save();
    engine::trace::Close();
    return exitCode;
}

}  // namespace app

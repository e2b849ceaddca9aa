#include "ScriptPlayer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "FrameDriver.h"
#include "SceneWatch.h"
#include "ServiceStandIns.h"
#include "engine/content/SceneDump.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "services/ServiceRegistry.h"
#include "services/connectivity/IConnectivity.h"

namespace app {
namespace {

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

std::string Seconds(double s) {
    std::string t = nlohmann::json(engine::trace::ShortestFloat(static_cast<float>(s))).dump();
    return t + " s";
}

// Every scripted input goes to the trace, so a run can be replayed from it.
void TraceInput(const char* command, nlohmann::json fields) {
    fields["command"] = command;
    engine::trace::Emit("input", std::move(fields));
}

}  // namespace

ScriptPlayer::ScriptPlayer(engine::Engine& engine, FrameDriver& driver, ServiceStandIns& services,
                           const SceneWatch& scenes, std::string scriptName, double limit)
    : engine_(engine),
      driver_(driver),
      services_(services),
      scenes_(scenes),
      scriptName_(std::move(scriptName)),
      limit_(limit) {}

bool ScriptPlayer::TimeUp() const { return limit_ >= 0 && engine_.realTime() + 1e-9 >= limit_; }

bool ScriptPlayer::Stopped() {
    if (!reason_.empty()) return true;
    if (scenes_.failure()) reason_ = *scenes_.failure();
    else if (engine_.quitRequested) reason_ = "the game quit";
    else if (driver_.CloseRequested()) reason_ = "the window was closed";
    else if (TimeUp()) reason_ = "time limit of " + Seconds(limit_);
    return !reason_.empty();
}

void ScriptPlayer::Step() { driver_.Step(); }

int ScriptPlayer::Run(const std::vector<ScriptCommand>& script) {
    for (const auto& c : script) {
        if (Stopped()) break;
        if (int code = Carry(c)) return code;
    }
    while (limit_ >= 0 && !Stopped()) Step();
    if (reason_.empty()) reason_ = "end of the script";
    return scenes_.failure() ? 2 : 0;
}

int ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    std::cerr << "citypatrol: " << scriptName_ << ":" << c.line << ": " << what << "\n";
    reason_ = "line " + std::to_string(c.line) + " could not be carried out";
    return 3;
}

int ScriptPlayer::Carry(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Wait: {
            double end = engine_.realTime() + c.number - 1e-9;
            while (engine_.realTime() < end && !Stopped()) Step();
            break;
        }
        case ScriptCommand::Kind::Frames:
            for (long long i = 0; i < static_cast<long long>(c.number) && !Stopped(); ++i) Step();
            break;
        case ScriptCommand::Kind::Tap: {
            engine::GameObject* g = FindAnywhere(c.target);
            if (!g) return Fail(c, "no object '" + c.target + "'");
            auto* b = g->GetComponent<engine::Button>();
            if (!b) return Fail(c, "object '" + c.target + "' has no Button to tap");
            bool ok = b->Click();
            TraceInput("tap", {{"path", c.target}, {"handled", ok}});
            break;
        }
        case ScriptCommand::Kind::Slider: {
            engine::GameObject* g = FindAnywhere(c.target);
            if (!g) return Fail(c, "no object '" + c.target + "'");
            auto* s = g->GetComponent<engine::Slider>();
            if (!s) return Fail(c, "object '" + c.target + "' has no Slider to set");
            bool ok = s->UserSet(static_cast<float>(c.number));
            TraceInput("slider", {{"path", c.target}, {"value", static_cast<float>(c.number)}, {"handled", ok}});
            break;
        }
        case ScriptCommand::Kind::Key:
            TraceInput("key", {{"name", c.target}, {"action", c.arg}});
            if (c.arg == "press") {
                engine::Input::SetKey(c.target, true);
                Step();
                engine::Input::SetKey(c.target, false);
            } else {
                engine::Input::SetKey(c.target, c.arg == "down");
            }
            break;
        case ScriptCommand::Kind::Axis:
            TraceInput("axis", {{"name", c.target}, {"value", static_cast<float>(c.number)}});
            engine::Input::SetAxis(c.target, static_cast<float>(c.number));
            break;
        case ScriptCommand::Kind::Touch: {
            engine::Touch t;
            t.fingerId = static_cast<int>(c.number);
            t.position = engine::Vector2{static_cast<float>(c.x), static_cast<float>(c.y)};
            t.phase = PhaseOf(c.arg);
            TraceInput("touch", {{"id", t.fingerId}, {"phase", c.arg}, {"x", t.position.x}, {"y", t.position.y}});
            engine::Input::SetTouches({t});
            break;
        }
        case ScriptCommand::Kind::App:
            TraceInput("app", {{"state", c.arg}});
            services_.SetAppState(c.arg == "background" ? platform::AppState::Background
                                                        : platform::AppState::Foreground);
            break;
        case ScriptCommand::Kind::Network:
            // The connectivity stand-in's answer from now on, as when the device loses or finds its network.
            TraceInput("network", {{"mode", c.arg}});
            if (auto net = platform::ServiceRegistry::Get<platform::IConnectivity>())
                net->SetMode(c.arg == "online" ? platform::NetworkMode::Online : platform::NetworkMode::Offline);
            break;
        case ScriptCommand::Kind::Clock: {
            TraceInput("clock", {{"at", c.arg}});
            engine::LocalDateTime at;
            engine::LocalDateTime::Parse(c.arg, &at);
            engine::DeviceClock::Set(at);
            break;
        }
        case ScriptCommand::Kind::Load:
            TraceInput("load", {{"scene", c.target}});
            // Names were checked against the build before the run.
            engine::SceneManager::LoadScene(c.target);
            break;
        case ScriptCommand::Kind::WaitScene: {
            auto active = [&] {
                engine::Scene* s = engine_.activeScene();
                return s ? s->name() : std::string();
            };
            const double end = engine_.realTime() + c.number - 1e-9;
            while (active() != c.target && !Stopped() && engine_.realTime() < end) Step();
            if (active() != c.target && !Stopped())
                return Fail(c, "wait-scene: scene '" + c.target + "' not loaded after " + Seconds(c.number) +
                                   " (active scene: '" + active() + "')");
            break;
        }
        case ScriptCommand::Kind::Dump: {
            const std::string text = engine::DumpScenes().dump(2) + "\n";
            if (c.target.empty()) {
                std::cout << text << std::flush;
                break;
            }
            std::ofstream out(c.target, std::ios::out | std::ios::trunc);
            const int why = errno;
            if (!out) return Fail(c, "dump: cannot write '" + c.target + "': " + std::strerror(why));
            out << text;
            out.close();
            if (!out) return Fail(c, "dump: cannot write '" + c.target + "': " + std::strerror(errno));
            break;
        }
        case ScriptCommand::Kind::Screenshot: {
            // The same script runs headless, where there is no picture to take.
            if (!driver_.Draws()) {
                std::cerr << "citypatrol: " << scriptName_ << ":" << c.line << ": screenshot skipped: no window\n";
                break;
            }
            std::string why;
            if (!driver_.Screenshot(c.target, &why)) return Fail(c, "screenshot: " + why);
            break;
        }
        case ScriptCommand::Kind::Quit:
            engine_.quitRequested = true;
            reason_ = "quit on line " + std::to_string(c.line);
            break;
    }
    return 0;
}

}  // namespace app

#include "ScriptPlayer.h"

#include <iostream>

#include "FrameDriver.h"
#include "ServiceStandIns.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"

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

}  // namespace

ScriptPlayer::ScriptPlayer(engine::Engine& engine, FrameDriver& driver, ServiceStandIns& services,
                           std::string scriptName, double limit)
    : engine_(engine), driver_(driver), services_(services), scriptName_(std::move(scriptName)), limit_(limit) {}

bool ScriptPlayer::TimeUp() const { return limit_ >= 0 && engine_.realTime() + 1e-9 >= limit_; }

bool ScriptPlayer::Stopped() const { return engine_.quitRequested || TimeUp(); }

int ScriptPlayer::Play(const std::vector<ScriptCommand>& script) {
    for (const auto& c : script) {
        if (Stopped()) break;
        if (int code = Carry(c)) return code;
    }
    return 0;
}

void ScriptPlayer::RunOut() {
    while (limit_ >= 0 && !Stopped()) driver_.Step();
}

int ScriptPlayer::Carry(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Wait: {
            double end = engine_.realTime() + c.number - 1e-9;
            while (engine_.realTime() < end && !Stopped()) driver_.Step();
            break;
        }
        case ScriptCommand::Kind::Frames:
            for (int i = 0; i < static_cast<int>(c.number) && !Stopped(); ++i) driver_.Step();
            break;
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::Slider: {
            engine::GameObject* g = FindAnywhere(c.target);
            if (!g) {
                std::cerr << "citypatrol: " << scriptName_ << ":" << c.line << ": no object '" << c.target << "'\n";
                return 3;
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
                driver_.Step();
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
            services_.SetAppState(c.arg == "background" ? platform::AppState::Background
                                                        : platform::AppState::Foreground);
            break;
        case ScriptCommand::Kind::Quit: engine_.quitRequested = true; break;
    }
    return 0;
}

}  // namespace app

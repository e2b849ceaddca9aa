/*
 * Carries out a parsed script against the running game. Run hands the commands in order to Carry,
 * which finds objects, feeds input or calls services, and runs frames through the driver where a
 * command takes time. Before each command and inside each wait, Stopped checks whether the run
 * should end and keeps the reason in reason_. A command that cannot be carried out goes through
 * Fail, whose code 3 ends the run at once; a failed scene load gives 2 and a normal end 0. Most
 * inputs are also written to the trace, with the values needed to repeat them.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "EditDistance.h"
#include "FrameDriver.h"
#include "SceneWatch.h"
#include "ServiceStandIns.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Application.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "services/ServiceRegistry.h"
#include "services/connectivity/IConnectivity.h"

namespace app {
namespace {

engine::GameObject* FindAnywhere(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p.front() == '/') p.erase(0, 1);
    // With several scenes loaded, the first one that has the path wins.
    for (engine::Scene* s : engine::Engine::Current().loadedScenes())
        if (auto* g = s->FindPath(p)) return g;
    return nullptr;
}

// The paths closest to one that is missing, for "did you mean"; the same last name counts most.
std::string ClosestPaths(const std::string& missing) {
    std::string want = missing;
    if (!want.empty() && want.front() == '/') want.erase(0, 1);
    // A path without a slash is its own last name: rfind gives npos, and npos + 1 wraps to 0.
    const std::string wantLeaf = want.substr(want.rfind('/') + 1);
    std::vector<std::pair<size_t, std::string>> scored;
    for (engine::Scene* s : engine::Engine::Current().loadedScenes())
        for (auto& g : s->objects()) {
            // An object about to be destroyed would be a useless suggestion.
            if (g->IsDestroyRequested()) continue;
            std::string path = g->Path();
            size_t d = EditDistance(want, path);
            // Caps the distance at half the wanted length, so a moved object still gets through.
            // For "Canvas/Play", 11 characters, any path ending in Play scores at most 5, and the
            // limit below is also 5.
            if (path.substr(path.rfind('/') + 1) == wantLeaf) d = std::min(d, want.size() / 2);
            scored.emplace_back(d, std::move(path));
        }
    // Sorts by distance, then path. Equal paths have equal distances, so duplicates end up side by
    // side, which the check in the loop needs.
    std::sort(scored.begin(), scored.end());
    // At least 3, so that a short name with a typo still finds its match.
    const size_t limit = std::max<size_t>(3, want.size() / 2);
    std::string out;
    // The best match, and others only when they are as close.
    for (size_t i = 0; i < scored.size() && i < 3 && scored[i].first <= std::min(limit, scored[0].first);
         ++i) {
        // Objects may share a path. A skipped duplicate still uses up one of the three places.
        if (i > 0 && scored[i].second == scored[i - 1].second) continue;
        out += (out.empty() ? "'" : " or '") + scored[i].second + "'";
    }
    return out.empty() ? "" : " (did you mean " + out + "?)";
}

engine::TouchPhase PhaseOf(const std::string& s) {
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "stationary") return engine::TouchPhase::Stationary;
    if (s == "ended") return engine::TouchPhase::Ended;
    // The script parser lets through only the five phase words, so what is left here is
    // "canceled".
    return engine::TouchPhase::Canceled;
}

std::string Seconds(double s) {
    std::string t = nlohmann::json(engine::trace::ShortestFloat(static_cast<float>(s))).dump();
    return t + " s";
}

// Every scripted input goes to the trace, so a run can be replayed from it.
void TraceInput(const char* command, nlohmann::json fields) {
    // fields is the caller's own set of values, taken by value; the key "command" is reserved for
    // this line.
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

// A negative limit means none. The 1e-9 absorbs rounding in a clock summed from frame times: ten
// additions of 0.1 give 0.9999999999999999, which must count as 1.
bool ScriptPlayer::TimeUp() const { return limit_ >= 0 && engine_.realTime() + 1e-9 >= limit_; }

// Not a plain query: the first reason found is stored, and later calls return true without looking
// again. The order of the tests decides which reason is given when several hold, with a failed
// scene ahead of a quit.
bool ScriptPlayer::Stopped() {
    if (!reason_.empty()) return true;
    if (scenes_.failure())
        reason_ = *scenes_.failure();
    else if (engine_.quitRequested)
        reason_ = "the game quit";
    else if (driver_.CloseRequested())
        reason_ = "the window was closed";
    else if (TimeUp())
        reason_ = "time limit of " + Seconds(limit_);
    return !reason_.empty();
}

void ScriptPlayer::Step() { driver_.Step(); }

// A finger presses once a frame, and only what a drawn frame has shown: a panel the last press opened
// is pressable once the next frame has run and drawn it.
bool ScriptPlayer::FrameBetweenPresses() {
    // Two taps on successive lines meet the same frame count, so the second runs a frame first; if
    // frames have already passed, none is added. A false result means the run has stopped, and the
    // caller must not press.
    if (lastPressFrame_ == engine_.frameCount() && !Stopped()) Step();
    return !Stopped();
}

// Carries out the leading save lines and returns the index of the first other command, which is
// where Run should start. The save branch runs no frame and cannot fail, so Carry's result is not
// needed. Saves further down wait for their turn in Run.
size_t ScriptPlayer::SaveBeforeFirstFrame(const std::vector<ScriptCommand>& script) {
    size_t n = 0;
    for (; n < script.size() && script[n].kind == ScriptCommand::Kind::Save; ++n) Carry(script[n]);
    return n;
}

// Starts at index from and returns the exit code. After the last command a run with a limit goes
// on until something stops it, while one without a limit ends there. A code from Carry returns at
// once and skips that extra time.
int ScriptPlayer::Run(const std::vector<ScriptCommand>& script, size_t from) {
    for (size_t i = from; i < script.size(); ++i) {
        if (Stopped()) break;
        if (int code = Carry(script[i])) return code;
    }
    while (limit_ >= 0 && !Stopped()) Step();
    if (reason_.empty()) reason_ = "end of the script";
    // Asks for the failure itself rather than reason_, so a scene that failed after another reason
    // was stored still gives 2.
    return scenes_.failure() ? 2 : 0;
}

// Reports the line on stderr and replaces reason_. The result must not be 0, because Run takes 0
// as success and would go on.
int ScriptPlayer::Fail(const ScriptCommand& c, const std::string& what) {
    std::cerr << "citypatrol: " << scriptName_ << ":" << c.line << ": " << what << "\n";
    reason_ = "line " + std::to_string(c.line) + " could not be carried out";
    return 3;
}

// Returns 0 when the command is done or was cut short by a stop, else the code from Fail. A stop
// is not a failure here: Run notices it before the next command.
int ScriptPlayer::Carry(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Wait: {
            // The wait ends on the first frame at or past the target, with the same slack as
            // TimeUp. At 0.25 s a frame, `wait 0.6` runs three frames, and `wait 0` runs none.
            double end = engine_.realTime() + c.number - 1e-9;
            while (engine_.realTime() < end && !Stopped()) Step();
            break;
        }
        case ScriptCommand::Kind::Frames:
            // The parser allows whole numbers up to 100000000, so the cast loses nothing.
            for (long long i = 0; i < static_cast<long long>(c.number) && !Stopped(); ++i) Step();
            break;
        case ScriptCommand::Kind::Tap: {
            if (!FrameBetweenPresses()) break;
            // Looked up only after the frame above, which may have created or removed the object.
            engine::GameObject* g = FindAnywhere(c.target);
            if (!g) return Fail(c, "no object '" + c.target + "'" + ClosestPaths(c.target));
            auto* b = g->GetComponent<engine::Button>();
            if (!b) return Fail(c, "object '" + c.target + "' has no Button to tap");
            // Only what a finger could press: the same hit test as the touch path.
            if (std::string why = engine::WhyNotPressable(*b); !why.empty())
                return Fail(c, "tap '" + c.target + "': " + why);
            // A click that was not handled does not fail the script; the trace records it as
            // handled false.
            bool ok = b->Click();
            // Set for sliders too, so a tap right after a slider also waits for a frame.
            lastPressFrame_ = engine_.frameCount();
            TraceInput("tap", {{"path", c.target}, {"handled", ok}});
            break;
        }
        case ScriptCommand::Kind::Slider: {
            if (!FrameBetweenPresses()) break;
            engine::GameObject* g = FindAnywhere(c.target);
            if (!g) return Fail(c, "no object '" + c.target + "'" + ClosestPaths(c.target));
            auto* s = g->GetComponent<engine::Slider>();
            if (!s) return Fail(c, "object '" + c.target + "' has no Slider to set");
            if (std::string why = engine::WhyNotPressable(*s); !why.empty())
                return Fail(c, "slider '" + c.target + "': " + why);
            // The parser kept the value within float range, so this cast is defined.
            bool ok = s->UserSet(static_cast<float>(c.number));
            lastPressFrame_ = engine_.frameCount();
            TraceInput("slider",
                       {{"path", c.target}, {"value", static_cast<float>(c.number)}, {"handled", ok}});
            break;
        }
        case ScriptCommand::Kind::Clock: {
            TraceInput("clock", {{"at", c.arg}});
            engine::LocalDateTime at;
            // The result is ignored because the parser has already accepted this same text.
            engine::LocalDateTime::Parse(c.arg, &at);
            engine::DeviceClock::Set(at);
            break;
        }
        case ScriptCommand::Kind::Save:
            // The type is traced beside the value, since the text 3 alone could be an int, a float
            // or a string.
            TraceInput("save", {{"key", c.target},
                                {"value", c.arg},
                                {"type", c.valueType == ScriptCommand::ValueType::Int     ? "int"
                                         : c.valueType == ScriptCommand::ValueType::Float ? "float"
                                                                                          : "string"}});
            switch (c.valueType) {
                case ScriptCommand::ValueType::Int:
                    engine::PlayerPrefs::SetInt(c.target, static_cast<int>(c.number));
                    break;
                case ScriptCommand::ValueType::Float:
                    engine::PlayerPrefs::SetFloat(c.target, static_cast<float>(c.number));
                    break;
                case ScriptCommand::ValueType::String:
                    engine::PlayerPrefs::SetString(c.target, c.arg);
                    break;
            }
            break;
        case ScriptCommand::Kind::Key:
            TraceInput("key", {{"name", c.target}, {"action", c.arg}});
            if (c.arg == "press") {
                // The key is held for exactly one frame. The release follows even if that frame
                // ended the run.
                engine::Input::SetKey(c.target, true);
                Step();
                engine::Input::SetKey(c.target, false);
            } else {
                // Runs no frame, so several keys can be set for the same frame; a later line such
                // as `frames 1` lets the game run with them.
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
            TraceInput("touch",
                       {{"id", t.fingerId}, {"phase", c.arg}, {"x", t.position.x}, {"y", t.position.y}});
            // Passes a list with this one finger and runs no frame. It goes in as raw touch input,
            // without the checks made for a tap and without touching lastPressFrame_.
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
            // With no connectivity service registered, the line is traced and changes nothing
            // else.
            if (auto net = platform::ServiceRegistry::Get<platform::IConnectivity>())
                net->SetMode(c.arg == "online" ? platform::NetworkMode::Online
                                               : platform::NetworkMode::Offline);
            break;
        case ScriptCommand::Kind::Load:
            TraceInput("load", {{"scene", c.target}});
            // Names were checked against the build before the run.
            engine::SceneManager::LoadScene(c.target);
            break;
        case ScriptCommand::Kind::WaitScene: {
            // Asked afresh each time, since a frame can change the active scene. No active scene
            // gives an empty name, which cannot match because the parser refuses an empty target.
            auto active = [&] {
                engine::Scene* s = engine_.activeScene();
                return s ? s->name() : std::string();
            };
            // A time-out of 0 runs no frame, so the command then succeeds only if the scene is
            // already active.
            const double end = engine_.realTime() + c.number - 1e-9;
            bool switched = false;
            while (active() != c.target && !Stopped() && engine_.realTime() < end) {
                Step();
                switched = true;
            }
            // Tested again because the last frame may have brought the scene in just as time ran
            // out. When the run has stopped, that reason stands and no time-out is reported.
            if (active() != c.target && !Stopped())
                return Fail(c, "wait-scene: scene '" + c.target + "' not loaded after " + Seconds(c.number) +
                                   " (active scene: '" + active() + "')");
            // The switch happened at the end of the last frame: one more runs every Start and the
            // first Update, so the next line meets a scene that is ready.
            if (switched && !Stopped()) Step();
            break;
        }
        case ScriptCommand::Kind::Dump: {
            if (c.target.empty()) {
                // One line, as --dump-scene: stdout stays JSON Lines.
                std::cout << engine::DumpScenes().dump() << "\n" << std::flush;
                break;
            }
            const std::string text = engine::DumpScenes().dump(2) + "\n";
            std::ofstream out(c.target, std::ios::out | std::ios::trunc);
            // Kept at once, because building the message below could change errno.
            const int why = errno;
            if (!out) return Fail(c, "dump: cannot write '" + c.target + "': " + std::strerror(why));
            out << text;
            // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in
            // the stream's state before the command counts as done.
            out.close();
            if (!out) return Fail(c, "dump: cannot write '" + c.target + "': " + std::strerror(errno));
            break;
        }
        case ScriptCommand::Kind::Screenshot: {
            // The same script runs headless, where there is no picture to take.
            if (!driver_.Draws()) {
                // A note on stderr and no failure code, so the lines after it still run.
                std::cerr << "citypatrol: " << scriptName_ << ":" << c.line << ": screenshot skipped: no window\n";
                break;
            }
            std::string why;
            if (!driver_.Screenshot(c.target, &why)) return Fail(c, "screenshot: " + why);
            break;
        }
        case ScriptCommand::Kind::Quit:
            engine_.quitRequested = true;
            // Set here so that Stopped reports the script's line instead of "the game quit". With
            // a reason stored, Run carries out no further commands and does not run on to the
            // limit.
            reason_ = "quit on line " + std::to_string(c.line);
            break;
    }
    return 0;
}

}  // namespace app

#include "Replay.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"
#include "services/consent/SimulatedConsentScreen.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

bool ToCommand(const nlohmann::json& r, ScriptCommand* c) {
    const std::string command = r.value("command", std::string());
    auto str = [&](const char* k) { return r.value(k, std::string()); };
    auto num = [&](const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<double>() : 0.0; };
    if (command == "tap") {
        c->kind = Kind::Tap;
        c->target = str("path");
    } else if (command == "slider") {
        c->kind = Kind::Slider;
        c->target = str("path");
        c->number = num("value");
    } else if (command == "key") {
        c->kind = Kind::Key;
        c->target = str("name");
        c->arg = str("action");
    } else if (command == "axis") {
        c->kind = Kind::Axis;
        c->target = str("name");
        c->number = num("value");
    } else if (command == "touch") {
        c->kind = Kind::Touch;
        c->number = num("id");
        c->arg = str("phase");
        c->x = num("x");
        c->y = num("y");
    } else if (command == "app") {
        c->kind = Kind::App;
        c->arg = str("state");
    } else if (command == "network") {
        c->kind = Kind::Network;
        c->arg = str("mode");
    } else if (command == "save") {
        c->kind = Kind::Save;
        c->target = str("key");
        c->arg = str("value");
        const std::string type = str("type");
        c->valueType = type == "int"     ? ScriptCommand::ValueType::Int
                       : type == "float" ? ScriptCommand::ValueType::Float
                                         : ScriptCommand::ValueType::String;
        if (c->valueType != ScriptCommand::ValueType::String) c->number = std::stod(c->arg);
    } else if (command == "clock") {
        c->kind = Kind::Clock;
        c->arg = str("at");
    } else if (command == "load") {
        c->kind = Kind::Load;
        c->target = str("scene");
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool ReadReplay(const std::string& tracePath, RunnerOptions* opt, Replay* out, std::string* error) {
    std::ifstream in(tracePath);
    if (!in) {
        *error = "--replay: cannot read '" + tracePath + "'";
        return false;
    }
    long long frame = 0, stopFrames = -1;
    bool started = false;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        auto fail = [&](const std::string& what) {
            *error = "--replay: " + tracePath + ":" + std::to_string(n) + ": " + what;
            return false;
        };
        nlohmann::json r;
        std::string why;
        if (!engine::ParseJson(line, &r, &why) || !r.is_object()) return fail("not a trace record: " + why);
        const std::string kind = r.value("kind", std::string());
        if (kind == "runner_start") {
            started = true;
            opt->seed = r.value("seed", 0);
            opt->fps = r.value("fps", 60);
            opt->scene = r.value("scene", std::string());
            opt->remoteConfig = r.value("remoteConfig", std::string());
            opt->network = platform::NetworkMode::Online;
            ParseNetworkMode(r.value("network", std::string("online")), &opt->network);
            platform::SimulatedConsentScreen::ParseRegion(r.value("consentRegion", std::string("other")),
                                                          &opt->consentRegion);
            continue;
        }
        if (kind == "runner_stop") {
            stopFrames = r.value("frames", 0LL);
            out->reason = r.value("reason", std::string());
            continue;
        }
        if (kind != "input") continue;
        if (!started) return fail("an input before runner_start");
        const long long at = r.value("frame", 0LL);
        if (at < frame) return fail("inputs out of frame order");
        if (at > frame) {
            ScriptCommand step;
            step.kind = Kind::Frames;
            step.number = static_cast<double>(at - frame);
            out->script.push_back(step);
            frame = at;
        }
        ScriptCommand c;
        if (!ToCommand(r, &c)) return fail("an input this runner does not know: " + line);
        c.line = n;
        out->script.push_back(c);
        if (c.kind == Kind::Key && c.arg == "press") ++frame;  // a press runs its frame
    }
    if (!started) {
        *error = "--replay: " + tracePath + ": no runner_start record: not a trace of this runner";
        return false;
    }
    if (stopFrames > frame) {
        ScriptCommand step;
        step.kind = Kind::Frames;
        step.number = static_cast<double>(stopFrames - frame);
        out->script.push_back(step);
    }
    return true;
}

}  // namespace app

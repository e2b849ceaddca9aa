#include "Script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "InputNames.h"
#include "engine/core/DeviceClock.h"

namespace app {
namespace {

constexpr double kMaxSeconds = 1e7;   // as --seconds
constexpr double kMaxFrames = 1e8;    // about 19 days at 60 frames a second
constexpr double kMaxFloat = std::numeric_limits<float>::max();

// A number in [lo, hi]; whole: no fraction.
bool ParseNumber(const std::string& s, double lo, double hi, bool whole, double* out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    if (v < lo || v > hi || (whole && v != std::floor(v))) return false;
    *out = v;
    return true;
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// The line after its first word.
std::string Rest(const std::string& line) {
    std::string s = Trim(line);
    auto space = s.find_first_of(" \t");
    return space == std::string::npos ? std::string() : Trim(s.substr(space));
}

std::string Range(double lo, double hi) {
    return std::to_string(static_cast<long long>(lo)) + " to " + std::to_string(static_cast<long long>(hi));
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>* out,
                 std::string* error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& what) {
        *error = fileName + ":" + std::to_string(n) + ": " + what + ": '" + line + "'";
        return false;
    };
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        ScriptCommand c;
        c.line = n;
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            if (w.size() != 2 || !ParseNumber(w[1], 0, kMaxSeconds, false, &c.number))
                return fail("wait takes a number of seconds from " + Range(0, kMaxSeconds));
            c.kind = ScriptCommand::Kind::Wait;
        } else if (cmd == "frames") {
            if (w.size() != 2 || !ParseNumber(w[1], 0, kMaxFrames, true, &c.number))
                return fail("frames takes a whole number from " + Range(0, kMaxFrames));
            c.kind = ScriptCommand::Kind::Frames;
        } else if (cmd == "tap") {
            if (w.size() < 2) return fail("tap takes an object path");
            c.kind = ScriptCommand::Kind::Tap;
            c.target = Rest(line);
        } else if (cmd == "slider") {
            if (w.size() < 3 || !ParseNumber(w.back(), -kMaxFloat, kMaxFloat, false, &c.number))
                return fail("slider takes an object path and a value");
            c.kind = ScriptCommand::Kind::Slider;
            std::string rest = Rest(line);
            c.target = Trim(rest.substr(0, rest.rfind(w.back())));
        } else if (cmd == "key") {
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up" && w[2] != "press"))
                return fail("key takes a name and down, up or press");
            if (!IsKeyName(w[1])) return fail("unknown key '" + w[1] + "' (a-z, 0-9, f1-f12, space, return, up, ...)");
            c.kind = ScriptCommand::Kind::Key;
            c.target = w[1];
            c.arg = w[2];
        } else if (cmd == "axis") {
            if (w.size() != 3) return fail("axis takes a name and a value");
            if (!IsAxisName(w[1])) return fail("unknown axis '" + w[1] + "' (Horizontal or Vertical)");
            if (!ParseNumber(w[2], -1, 1, false, &c.number)) return fail("axis value must be from -1 to 1");
            c.kind = ScriptCommand::Kind::Axis;
            c.target = w[1];
        } else if (cmd == "touch") {
            static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            bool phaseOk = false;
            if (w.size() == 5)
                for (auto* p : phases) phaseOk = phaseOk || w[2] == p;
            if (!phaseOk) return fail("touch takes ID, a phase (began|moved|stationary|ended|canceled), X and Y");
            if (!ParseNumber(w[1], 0, std::numeric_limits<int>::max(), true, &c.number))
                return fail("touch id must be a whole number from 0 to " +
                            std::to_string(std::numeric_limits<int>::max()));
            if (!ParseNumber(w[3], -kMaxFloat, kMaxFloat, false, &c.x) ||
                !ParseNumber(w[4], -kMaxFloat, kMaxFloat, false, &c.y))
                return fail("touch X and Y must be numbers a float can hold");
            c.kind = ScriptCommand::Kind::Touch;
            c.arg = w[2];
        } else if (cmd == "app") {
            if (w.size() != 2 || (w[1] != "background" && w[1] != "foreground"))
                return fail("app takes background or foreground");
            c.kind = ScriptCommand::Kind::App;
            c.arg = w[1];
        } else if (cmd == "network") {
            if (w.size() != 2 || (w[1] != "online" && w[1] != "offline"))
                return fail("network takes online or offline");
            c.kind = ScriptCommand::Kind::Network;
            c.arg = w[1];
        } else if (cmd == "clock") {
            // The device's local time from here on, so a run that shows dates is repeatable.
            engine::LocalDateTime at;
            if (w.size() != 3 || !engine::LocalDateTime::Parse(w[1] + " " + w[2], &at))
                return fail("clock takes a local date and time, YYYY-MM-DD HH:MM:SS");
            c.kind = ScriptCommand::Kind::Clock;
            c.arg = w[1] + " " + w[2];
        } else if (cmd == "load") {
            if (w.size() < 2) return fail("load takes a scene name");
            c.kind = ScriptCommand::Kind::Load;
            c.target = Rest(line);
        } else if (cmd == "wait-scene") {
            std::string rest = Rest(line);
            std::string timeout;
            if (!rest.empty() && rest.front() == '"') {
                auto close = rest.find('"', 1);
                if (close == std::string::npos) return fail("wait-scene: unclosed quote");
                c.target = rest.substr(1, close - 1);
                timeout = Trim(rest.substr(close + 1));
            } else {
                c.target = rest;
                // A last word that reads as a number is the time-out.
                double ignored;
                if (w.size() >= 3 && ParseNumber(w.back(), -kMaxFloat, kMaxFloat, false, &ignored)) {
                    timeout = w.back();
                    c.target = Trim(rest.substr(0, rest.rfind(w.back())));
                }
            }
            if (c.target.empty()) return fail("wait-scene takes a scene name and an optional time-out");
            c.number = kDefaultWaitSceneTimeout;
            if (!timeout.empty() && !ParseNumber(timeout, 0, kMaxSeconds, false, &c.number))
                return fail("wait-scene time-out must be a number of seconds from " + Range(0, kMaxSeconds));
            c.kind = ScriptCommand::Kind::WaitScene;
        } else if (cmd == "dump") {
            c.kind = ScriptCommand::Kind::Dump;
            c.target = Rest(line);
        } else if (cmd == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            c.target = Rest(line);
            if (c.target.empty()) return fail("screenshot takes a file name");
        } else if (cmd == "quit") {
            if (w.size() != 1) return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        out->push_back(std::move(c));
    }
    return true;
}

}  // namespace app

#include "Script.h"

#include <cmath>
#include <sstream>

namespace app {
namespace {

bool ParseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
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
        if (cmd == "wait" || cmd == "frames") {
            if (w.size() != 2 || !ParseNumber(w[1], &c.number) || c.number < 0)
                return fail(cmd + " takes one non-negative number");
            if (cmd == "frames" && c.number != std::floor(c.number)) return fail("frames takes a whole number");
            c.kind = cmd == "wait" ? ScriptCommand::Kind::Wait : ScriptCommand::Kind::Frames;
        } else if (cmd == "tap") {
            if (w.size() < 2) return fail("tap takes an object path");
            c.kind = ScriptCommand::Kind::Tap;
            // Object names may hold spaces: the path is the rest of the line.
            c.target = line.substr(line.find("tap") + 4);
            while (!c.target.empty() && (c.target.front() == ' ' || c.target.front() == '\t')) c.target.erase(0, 1);
            while (!c.target.empty() && (c.target.back() == ' ' || c.target.back() == '\t')) c.target.pop_back();
        } else if (cmd == "slider") {
            if (w.size() < 3 || !ParseNumber(w.back(), &c.number)) return fail("slider takes an object path and a value");
            c.kind = ScriptCommand::Kind::Slider;
            std::string rest = line.substr(line.find("slider") + 7);
            rest = rest.substr(0, rest.rfind(w.back()));
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(0, 1);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
            c.target = rest;
        } else if (cmd == "key") {
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up" && w[2] != "press"))
                return fail("key takes a name and down, up or press");
            c.kind = ScriptCommand::Kind::Key;
            c.target = w[1];
            c.arg = w[2];
        } else if (cmd == "axis") {
            if (w.size() != 3 || !ParseNumber(w[2], &c.number)) return fail("axis takes a name and a value");
            c.kind = ScriptCommand::Kind::Axis;
            c.target = w[1];
        } else if (cmd == "touch") {
            static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            bool phaseOk = false;
            if (w.size() == 5)
                for (auto* p : phases) phaseOk = phaseOk || w[2] == p;
            if (!phaseOk || !ParseNumber(w[1], &c.number) || !ParseNumber(w[3], &c.x) || !ParseNumber(w[4], &c.y))
                return fail("touch takes ID, a phase (began|moved|stationary|ended|canceled), X and Y");
            c.kind = ScriptCommand::Kind::Touch;
            c.arg = w[2];
        } else if (cmd == "app") {
            if (w.size() != 2 || (w[1] != "background" && w[1] != "foreground"))
                return fail("app takes background or foreground");
            c.kind = ScriptCommand::Kind::App;
            c.arg = w[1];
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

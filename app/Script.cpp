/*
 * Turns script text into a list of ScriptCommand values, and the same command table into help
 * text. ParseScript reads line by line: Split cuts a line into words, the first word picks a row
 * of the table, and that row's parser checks the rest and fills in the command. Parsers report by
 * returning a reason, where an empty string means the line is fine, and ParseScript adds the file,
 * the line number and the line itself. ScriptPlayer relies on these checks: it casts numbers and
 * maps words without testing them again.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>

#include "InputNames.h"
#include "engine/core/DeviceClock.h"

namespace app {
namespace {

constexpr double kMaxSeconds = 1e7;  // as --seconds
constexpr double kMaxFrames = 1e8;   // about 19 days at 60 frames a second
// Bounds for numbers that the player later casts to float: a double beyond this range has no
// defined conversion.
constexpr double kMaxFloat = std::numeric_limits<float>::max();
// A double holds this exactly, so -kMaxInt - 1 in the save row is exactly the lowest int,
// -2147483648.
constexpr double kMaxInt = std::numeric_limits<int>::max();

// No '\n' here, since getline has already taken it off. The set must match the one ParseScript
// uses to skip blank lines.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; }

// One word of a line. begin and end are a half-open range: in `tap "A B"` the second word has text
// A B, begin 4 and end 9.
struct Word {
    std::string text;
    size_t begin = 0, end = 0;  // in the line, quotes included
    bool quoted = false;
};

// Whether the text reads as a number at all, in range or not ("1e300", "-2", "inf").
bool LooksNumeric(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed, so "3rd" is not a number. from_chars takes no leading plus
    // or space either, so "+5" counts as text.
    return !s.empty() && end == s.data() + s.size() &&
           (ec == std::errc() || ec == std::errc::result_out_of_range);
}

// A number in [lo, hi]; whole: no fraction.
bool ParseNumber(const std::string& s, double lo, double hi, bool whole, double* out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan"; the isfinite test refuses both. *out is written only
    // on success, so a refused number leaves the caller's value as it was.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    // Whole is judged by value, not by spelling: "3.0" and "1e3" pass as 3 and 1000.
    if (v < lo || v > hi || (whole && v != std::floor(v))) return false;
    *out = v;
    return true;
}

// Both limits must be whole and fit a long long, as the seconds, frame and int limits do;
// kMaxFloat would not. Range(0, kMaxSeconds) gives "0 to 10000000".
std::string Range(double lo, double hi) {
    return std::to_string(static_cast<long long>(lo)) + " to " + std::to_string(static_cast<long long>(hi));
}

// One line being parsed: its words, and the name made of a run of them.
struct Line {
    std::string text;
    std::vector<Word> w;

    // The name in words [from, to): one quoted word, or the unquoted text they span.
    bool Name(size_t from, size_t to, std::string* out, std::string* why) const {
        // An empty run is not an error here. The parsers test for an empty name themselves, which
        // also catches a quoted "".
        if (from >= to) {
            *out = {};
            return true;
        }
        // Refuses mixes such as `tap "Canvas" Play`. An unquoted run is then cut from the line in
        // one piece, so two spaces inside a name stay two, while spaces after its last word are
        // dropped.
        for (size_t i = from; i < to; ++i)
            if (w[i].quoted && to - from > 1) {
                *why = "a quoted name must be the whole name";
                return false;
            }
        *out = w[from].quoted ? w[from].text : text.substr(w[from].begin, w[to - 1].end - w[from].begin);
        return true;
    }
};

// Fills words and returns an empty string, or returns the reason the line cannot be split; words
// may then hold the part before the fault.
std::string Split(const std::string& text, std::vector<Word>* words) {
    size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        Word word;
        word.begin = i;
        // A quote is special only at the start of a word: ab"c is one plain word. There is no
        // escape, so a quoted name cannot contain a quote.
        if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return "unclosed quote";
            word.text = text.substr(i + 1, close - i - 1);
            word.quoted = true;
            i = close + 1;
            // Without this, `"a"b` would quietly become two words.
            if (i < text.size() && !IsSpace(text[i])) return "a closing quote must end its word";
        } else {
            while (i < text.size() && !IsSpace(text[i])) ++i;
            word.text = text.substr(word.begin, i - word.begin);
        }
        word.end = i;
        words->push_back(std::move(word));
    }
    return {};
}

using Parser = std::function<std::string(const Line&, ScriptCommand&)>;

// One row of the command table. parse gets a command whose kind and line are already set and fills
// in the rest. usage must hold its form, at least two spaces and a description, because ScriptHelp
// cuts it there.
struct CommandSpec {
    const char* name;
    const char* usage;
    ScriptCommand::Kind kind;
    Parser parse;  // the reason the line is refused, empty when it is fine
};

// The commands a script may use. A new command is a new row.
const std::vector<CommandSpec>& Commands() {
    using K = ScriptCommand::Kind;
    // Built on the first call and kept for the whole program, so ParseScript can hold a pointer to
    // a row.
    static const std::vector<CommandSpec> table = {
        {"wait", "wait SECONDS              run the game for SECONDS (0 to 10000000) of real time", K::Wait,
         [](const Line& l, ScriptCommand& c) -> std::string {
             // The word count is tested first, so w[1] is read only when it exists. Other rows
             // depend on the same order.
             if (l.w.size() != 2 || !ParseNumber(l.w[1].text, 0, kMaxSeconds, false, &c.number))
                 return "wait takes a number of seconds from " + Range(0, kMaxSeconds);
             return {};
         }},
        {"frames", "frames N                  run N frames (0 to 100000000)", K::Frames,
         [](const Line& l, ScriptCommand& c) -> std::string {
             if (l.w.size() != 2 || !ParseNumber(l.w[1].text, 0, kMaxFrames, true, &c.number))
                 return "frames takes a whole number from " + Range(0, kMaxFrames);
             return {};
         }},
        {"tap", "tap OBJECT_PATH           press the object's button as a finger would", K::Tap,
         [](const Line& l, ScriptCommand& c) -> std::string {
             std::string why;
             // The name is everything after the command, so a path with spaces needs no quotes. A
             // bare `tap` gives an empty run and is refused on the next line.
             if (!l.Name(1, l.w.size(), &c.target, &why)) return why;
             if (c.target.empty()) return "tap takes an object path";
             return {};
         }},
        {"slider", "slider OBJECT_PATH VALUE  drag the slider to VALUE", K::Slider,
         [](const Line& l, ScriptCommand& c) -> std::string {
             std::string why;
             // The last word is the value and all between is the path: `slider Menu/Sound Volume
             // 0.5` sets target "Menu/Sound Volume" and number 0.5.
             if (l.w.size() < 3 || !ParseNumber(l.w.back().text, -kMaxFloat, kMaxFloat, false, &c.number))
                 return "slider takes an object path and a value";
             if (!l.Name(1, l.w.size() - 1, &c.target, &why)) return why;
             if (c.target.empty()) return "slider takes an object path and a value";
             return {};
         }},
        {"key", "key NAME down|up|press    hold, release or press (one frame) a key", K::Key,
         [](const Line& l, ScriptCommand& c) -> std::string {
             if (l.w.size() != 3 || (l.w[2].text != "down" && l.w[2].text != "up" && l.w[2].text != "press"))
                 return "key takes a name and down, up or press";
             if (!IsKeyName(l.w[1].text))
                 return "unknown key '" + l.w[1].text + "' (a-z, 0-9, f1-f12, space, return, up, ...)";
             c.target = l.w[1].text;
             c.arg = l.w[2].text;
             return {};
         }},
        {"axis", "axis NAME VALUE           set an axis (Horizontal, Vertical, JoystickHorizontal, JoystickVertical) to VALUE (-1 to 1)",
         K::Axis,
         [](const Line& l, ScriptCommand& c) -> std::string {
             if (l.w.size() != 3) return "axis takes a name and a value";
             if (!IsAxisName(l.w[1].text))
                 return "unknown axis '" + l.w[1].text +
                        "' (Horizontal, Vertical, JoystickHorizontal or JoystickVertical)";
             if (!ParseNumber(l.w[2].text, -1, 1, false, &c.number)) return "axis value must be from -1 to 1";
             c.target = l.w[1].text;
             return {};
         }},
        {"touch",
         "touch ID PHASE X Y        a finger (ID 0 to 2147483647) began|moved|stationary|ended|canceled at X "
         "Y",
         K::Touch,
         [](const Line& l, ScriptCommand& c) -> std::string {
             static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
             bool phaseOk = false;
             // phaseOk stays false when the word count is wrong, so a single message covers both
             // mistakes and the words below are known to exist. The phases must agree with PhaseOf
             // in ScriptPlayer.cpp, which turns a word it doesn't know into Canceled.
             if (l.w.size() == 5)
                 for (auto* p : phases) phaseOk = phaseOk || l.w[2].text == p;
             if (!phaseOk) return "touch takes ID, a phase (began|moved|stationary|ended|canceled), X and Y";
             if (!ParseNumber(l.w[1].text, 0, kMaxInt, true, &c.number))
                 return "touch id must be a whole number from 0 to " + Range(0, kMaxInt);
             if (!ParseNumber(l.w[3].text, -kMaxFloat, kMaxFloat, false, &c.x) ||
                 !ParseNumber(l.w[4].text, -kMaxFloat, kMaxFloat, false, &c.y))
                 return "touch X and Y must be numbers a float can hold";
             c.arg = l.w[2].text;
             return {};
         }},
        {"app", "app background|foreground  the player leaves or returns to the game", K::App,
         [](const Line& l, ScriptCommand& c) -> std::string {
             if (l.w.size() != 2 || (l.w[1].text != "background" && l.w[1].text != "foreground"))
                 return "app takes background or foreground";
             c.arg = l.w[1].text;
             return {};
         }},
        {"network", "network online|offline    the device finds or loses its network", K::Network,
         [](const Line& l, ScriptCommand& c) -> std::string {
             if (l.w.size() != 2 || (l.w[1].text != "online" && l.w[1].text != "offline"))
                 return "network takes online or offline";
             c.arg = l.w[1].text;
             return {};
         }},
        {"clock", "clock YYYY-MM-DD HH:MM:SS  set the device's local date and time from here on", K::Clock,
         [](const Line& l, ScriptCommand& c) -> std::string {
             // The device's local time from here on, so a run that shows dates is repeatable.
             engine::LocalDateTime at;
             // The parsed time is used only as a check. The text goes on in arg, and the player
             // parses it again when the line is carried out.
             if (l.w.size() != 3 || !engine::LocalDateTime::Parse(l.w[1].text + " " + l.w[2].text, &at))
                 return "clock takes a local date and time, YYYY-MM-DD HH:MM:SS";
             c.arg = l.w[1].text + " " + l.w[2].text;
             return {};
         }},
        {"save", "save KEY VALUE            write saved progress (a whole number, a number or text)", K::Save,
         [](const Line& l, ScriptCommand& c) -> std::string {
             std::string why;
             if (l.w.size() < 3) return "save takes a key and a value";
             // The key is exactly one word, so a key with spaces must be quoted, while the value
             // may span the rest: `save name Ann Lee` stores "Ann Lee" under name.
             if (!l.Name(1, 2, &c.target, &why)) return why;
             if (c.target.empty()) return "save takes a key and a value";
             if (!l.Name(2, l.w.size(), &c.arg, &why)) return why;
             c.valueType = ScriptCommand::ValueType::String;
             // Only a single unquoted word can become a number. `save n 3` is an Int; 3.0, 1e3 and
             // 3000000000 are Floats, the first two for their spelling and the last for its size;
             // "3" in quotes and `3 4` stay text. 1e300 is refused rather than saved as text.
             if (l.w.size() == 3 && !l.w[2].quoted && LooksNumeric(c.arg)) {
                 if (ParseNumber(c.arg, -kMaxInt - 1, kMaxInt, true, &c.number) &&
                     c.arg.find_first_of(".eE") == std::string::npos)
                     c.valueType = ScriptCommand::ValueType::Int;
                 else if (ParseNumber(c.arg, -kMaxFloat, kMaxFloat, false, &c.number))
                     c.valueType = ScriptCommand::ValueType::Float;
                 else
                     return "save: a number must be one a float can hold (quote it to save text)";
             }
             return {};
         }},
        {"load", "load SCENE                load a scene by name", K::Load,
         [](const Line& l, ScriptCommand& c) -> std::string {
             std::string why;
             if (!l.Name(1, l.w.size(), &c.target, &why)) return why;
             if (c.target.empty()) return "load takes a scene name";
             return {};
         }},
        {"wait-scene",
         "wait-scene SCENE [TIMEOUT]  wait (TIMEOUT 0 to 10000000 s, default 60) for the scene's first whole "
         "frame",
         K::WaitScene,
         [](const Line& l, ScriptCommand& c) -> std::string {
             std::string why;
             size_t nameEnd = l.w.size();
             c.number = kDefaultWaitSceneTimeout;
             // A last word that reads as a number is the time-out, whether or not it is in range.
             if (l.w.size() >= 3 && !l.w.back().quoted && LooksNumeric(l.w.back().text)) {
                 if (!ParseNumber(l.w.back().text, 0, kMaxSeconds, false, &c.number))
                     return "wait-scene time-out must be a number of seconds from " + Range(0, kMaxSeconds);
                 --nameEnd;
             }
             if (!l.Name(1, nameEnd, &c.target, &why)) return why;
             if (c.target.empty()) return "wait-scene takes a scene name and an optional time-out";
             return {};
         }},
        {"dump", "dump [FILE]               write the live object tree (JSON) to FILE, or one line to stdout",
         K::Dump,
         [](const Line& l, ScriptCommand& c) -> std::string {
             std::string why;
             if (!l.Name(1, l.w.size(), &c.target, &why)) return why;
             // An empty target tells the player to write to stdout, so `dump ""` is refused
             // instead of being taken for a bare `dump`.
             if (l.w.size() > 1 && c.target.empty()) return "dump takes a file name or nothing";
             return {};
         }},
        {"quit", "quit                      end the run", K::Quit,
         [](const Line& l, ScriptCommand&) -> std::string {
             if (l.w.size() != 1) return "quit takes nothing";
             return {};
         }},
    };
    return table;
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>* out,
                 std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    // Captures n and raw by reference, so the message names the line being read at the moment of
    // failure.
    auto fail = [&](const std::string& what) {
        *error = fileName + ":" + std::to_string(n) + ": " + what + ": '" + raw + "'";
        return false;
    };
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so numbers match what an editor
        // shows.
        ++n;
        // Files with CRLF line ends leave a '\r' here, which would otherwise show up in the quoted
        // line of an error.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const size_t first = raw.find_first_not_of(" \t\f\v\r");
        // Past this test the line has a character that is not whitespace, so a successful Split
        // yields at least one word and w[0] below exists.
        if (first == std::string::npos || raw[first] == '#') continue;
        Line line{raw, {}};
        if (std::string why = Split(raw, &line.w); !why.empty()) return fail(why);
        const std::string& cmd = line.w[0].text;
        const CommandSpec* spec = nullptr;
        // A quoted first word matches no command: `"quit"` is reported as unknown.
        for (const auto& s : Commands())
            if (cmd == s.name && !line.w[0].quoted) spec = &s;
        if (!spec) return fail("unknown command '" + cmd + "'");
        ScriptCommand c;
        c.line = n;
        c.kind = spec->kind;
        if (std::string why = spec->parse(line, c); !why.empty()) return fail(why);
        // Commands are appended as they pass, so after a failure out still holds those from the
        // lines before the bad one.
        out->push_back(std::move(c));
    }
    return true;
}

std::string ScriptHelp() {
    // Each usage is the form, two or more spaces, then what it does: the forms line up.
    std::vector<std::pair<std::string, std::string>> rows;
    size_t width = 0;
    for (const auto& c : Commands()) {
        const std::string u = c.usage;
        // Each usage needs this double space with text after it; without one, the substr below
        // would throw.
        const size_t gap = u.find("  ");
        std::string form = u.substr(0, gap), what = u.substr(u.find_first_not_of(' ', gap));
        width = std::max(width, form.size());
        rows.emplace_back(std::move(form), std::move(what));
    }
    std::string s;
    // Pads to the longest form plus two. That is `wait-scene SCENE [TIMEOUT]` at 26 characters, so
    // "quit" is followed by 24 spaces.
    for (const auto& [form, what] : rows) s += "  " + form + std::string(width + 2 - form.size(), ' ') + what + "\n";
    return s;
}

}  // namespace app

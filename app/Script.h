#pragma once
// The runner's automation script: one command a line.
//   wait SECONDS | frames N | tap OBJECT_PATH | slider OBJECT_PATH VALUE
//   key NAME down|up|press | axis NAME VALUE | touch ID began|moved|stationary|ended|canceled X Y
//   app background|foreground | network online|offline | clock YYYY-MM-DD HH:MM:SS
//   save KEY VALUE | load SCENE | wait-scene SCENE [TIMEOUT] | dump [FILE] | quit
// Blank lines and lines starting with '#' are skipped. Words are split at any whitespace (space,
// tab, form feed, vertical tab, carriage return). A name (object path, scene, file, key) is either
// the rest of its line, spaces and all, or one word in double quotes: `tap "Canvas/Menu Panel/Play"`.
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Slider,
        Key,
        Axis,
        Touch,
        App,
        Network,
        Clock,
        Save,
        Load,
        WaitScene,
        Dump,
        Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;
    // Object path, key, axis, scene name or saved key, or the dump's file; key action, touch
    // phase, app state or saved value in `arg`.
    std::string target;
    std::string arg;
    double number = 0;  // seconds, frames, slider or axis value, touch id, wait-scene time-out
    double x = 0, y = 0;
    // save: how the value is written. A whole number is an int, another number a float, anything
    // else (or anything quoted) a string.
    enum class ValueType { Int, Float, String } valueType = ValueType::String;
};

// A wait-scene line without a time-out waits this long.
constexpr double kDefaultWaitSceneTimeout = 60.0;

// Parses the whole script; a bad line is an error "FILE:LINE: what: 'line'".
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>* out,
                 std::string* error);

// One line a command, for --help: its form and what it does, with the numbers' ranges.
std::string ScriptHelp();

}  // namespace app

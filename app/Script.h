#pragma once
// The runner's automation script: one command a line.
//   wait SECONDS | frames N | tap OBJECT_PATH | slider OBJECT_PATH VALUE
//   key NAME down|up|press | axis NAME VALUE | touch ID began|moved|stationary|ended|canceled X Y
//   app background|foreground | network online|offline |
//   clock YYYY-MM-DD HH:MM:SS | load SCENE | wait-scene SCENE [TIMEOUT] | dump [FILE] | screenshot FILE | quit
// Blank lines and lines starting with '#' are skipped. Object paths and scene names are the rest
// of the line and may hold spaces; a wait-scene name with spaces followed by a time-out is quoted.
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Tap, Slider, Key, Axis, Touch, App, Network, Clock, Load, WaitScene, Dump, Screenshot, Quit
    } kind;
    int line = 0;
    // Object path, key, axis or scene name, or the dump's file; key action, touch phase or app
    // state in `arg`.
    std::string target;
    std::string arg;
    double number = 0;  // seconds, frames, slider or axis value, touch id, wait-scene time-out
    double x = 0, y = 0;
};

// A wait-scene line without a time-out waits this long.
constexpr double kDefaultWaitSceneTimeout = 60.0;

// Parses the whole script; a bad line is an error "FILE:LINE: what: 'line'".
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>* out,
                 std::string* error);

}  // namespace app

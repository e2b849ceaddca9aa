#pragma once
// The runner's automation script: one command a line.
//   wait SECONDS | frames N | tap OBJECT_PATH | slider OBJECT_PATH VALUE
//   key NAME down|up|press | axis NAME VALUE | touch ID began|moved|stationary|ended X Y
//   app background|foreground | quit
// Blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Slider, Key, Axis, Touch, App, Quit } kind;
    int line = 0;
    std::string target;  // object path, key or axis name; key action, touch phase or app state in `arg`
    std::string arg;
    double number = 0;
    double x = 0, y = 0;
};

// Parses the whole script; a bad line is an error naming its line number.
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>* out,
                 std::string* error);

}  // namespace app

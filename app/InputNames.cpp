#include "InputNames.h"

#include <algorithm>

namespace app {
namespace {

std::vector<std::string> MakeKeyNames() {
    std::vector<std::string> keys;
    for (char c = 'a'; c <= 'z'; ++c) keys.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
    for (int i = 1; i <= 12; ++i) keys.push_back("f" + std::to_string(i));
    for (const char* k :
         {"space",     "return",     "escape",   "tab",       "backspace", "delete",  "insert", "home",
          "end",       "pageup",     "pagedown", "up",        "down",      "left",    "right",  "shift",
          "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt",   "rightalt"})
        keys.emplace_back(k);
    return keys;
}

}  // namespace

bool IsKeyName(const std::string& name) {
    static const std::vector<std::string> keys = MakeKeyNames();
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

const std::vector<std::string>& AxisNames() {
    // The on-screen joystick's axes keep the joystick package's own names.
    static const std::vector<std::string> axes = {"Horizontal", "Vertical", "JoystickHorizontal",
                                                  "JoystickVertical"};
    return axes;
}

bool IsAxisName(const std::string& name) {
    return std::find(AxisNames().begin(), AxisNames().end(), name) != AxisNames().end();
}

}  // namespace app

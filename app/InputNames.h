#pragma once
// The key and axis names the game reads (engine::Input), so a script or a desktop key map can
// only name one the game knows.
#include <string>
#include <vector>

namespace app {

// Lower-case key names: "a".."z", "0".."9", "space", "up", "left", "return", "leftshift", ...
bool IsKeyName(const std::string& name);
// "Horizontal", "Vertical".
bool IsAxisName(const std::string& name);
const std::vector<std::string>& AxisNames();

}  // namespace app

#pragma once
// The live object tree as JSON, for automation and debugging: paths, active flags, pose (position
// and Euler rotation in degrees, world), components with their content fields as they are now
// ("fields") and what a type adds (a rigid body's velocity), and each button's bound methods.
#include <nlohmann/json.hpp>

namespace engine {
nlohmann::json DumpScenes();
}

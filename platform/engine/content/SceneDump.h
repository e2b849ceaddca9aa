#pragma once
// The live object tree as JSON, for automation and debugging: paths, active flags, components
// and each button's bound methods.
#include <nlohmann/json.hpp>

namespace engine {
nlohmann::json DumpScenes();
}

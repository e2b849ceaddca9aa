#pragma once
// The Android activity the game runs in, as the bridge hands it out.
#include <string>

namespace platform {

struct AndroidActivity {
    std::string name;
};

}  // namespace platform

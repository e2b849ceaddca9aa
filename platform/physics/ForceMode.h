#pragma once
// How AddForce and its relatives interpret their vector.
#include <cstdint>

namespace engine {

enum class ForceMode : std::uint8_t {
    Force,           // N, spread over the next step (mass dependent)
    Acceleration,    // m/s^2 over the next step (mass independent)
    Impulse,         // N*s, at once (mass dependent)
    VelocityChange,  // m/s, at once (mass independent)
};

}  // namespace engine

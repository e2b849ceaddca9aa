#pragma once
// How a presented pose is smoothed between physics steps; the headless build steps and shows the same pose.
#include <cstdint>

namespace engine {

enum class RigidbodyInterpolation : std::uint8_t { None, Interpolate, Extrapolate };

}  // namespace engine

#pragma once

namespace platform {

// The car camera's views, in the order a view change walks through them.
enum class CarCameraView { Chase = 0, Hood = 1, Wheel = 2, Fixed = 3, Cinematic = 4, Top = 5 };

inline constexpr int kCarCameraViewCount = 6;

}  // namespace platform

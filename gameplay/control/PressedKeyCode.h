#pragma once
// The helicopter's inputs, as the control panel hands them on each physics step.
#include <cstdint>

namespace game {

enum class PressedKeyCode : std::int32_t {
    SpeedUpPressed = 0,
    SpeedDownPressed = 1,
    ForwardPressed = 2,
    BackPressed = 3,
    LeftPressed = 4,
    RightPressed = 5,
    TurnLeftPressed = 6,
    TurnRightPressed = 7,
};

}  // namespace game

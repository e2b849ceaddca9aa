#pragma once
// The on-screen joystick package's stick: two axes from -1 to 1. A finger that goes down inside its
// rectangle drags the stick (full deflection at half the rectangle's size from its centre) and lifting it
// re-centres the stick. Without a finger it reads the input axes "JoystickHorizontal" and "JoystickVertical",
// so a script or a gamepad can hold it.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace platform {

class Joystick final : public engine::Component {
    ENGINE_COMPONENT(Joystick)
public:
    static constexpr const char* kHorizontalAxis = "JoystickHorizontal";
    static constexpr const char* kVerticalAxis = "JoystickVertical";

    float Horizontal() const { return horizontal_; }
    float Vertical() const { return vertical_; }

    void OnDisable() override;
    void Update() override;

private:
    int fingerId_ = -1;
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
};

}  // namespace platform

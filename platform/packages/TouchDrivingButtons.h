#pragma once
// The car-controller package's on-screen driving buttons: pedals, steering buttons, a steering wheel
// and the device tilt, relayed to the player's registered car by the selected mobile control scheme.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace platform {

class CarController;

class TouchDrivingButtons : public engine::Component {
    ENGINE_COMPONENT(TouchDrivingButtons)
public:
    float gyroSensitivity = 2.0f;  // tilt (acceleration x) giving full lock: 1 / sensitivity

    void GasDown() { gas_ = true; }
    void GasUp() { gas_ = false; }
    void BrakeDown() { brake_ = true; }
    void BrakeUp() { brake_ = false; }
    void LeftDown() { left_ = true; }
    void LeftUp() { left_ = false; }
    void RightDown() { right_ = true; }
    void RightUp() { right_ = false; }
    void HandbrakeDown() { handbrake_ = true; }
    void HandbrakeUp() { handbrake_ = false; }
    // The steering wheel widget's position, -1 .. 1.
    void SetSteeringWheel(float value);

    void Update() override;
    void OnDisable() override;

private:
    bool gas_ = false, brake_ = false, left_ = false, right_ = false, handbrake_ = false;
    float wheel_ = 0.0f;
    engine::Ref<CarController> relayedTo_;
};

}  // namespace platform

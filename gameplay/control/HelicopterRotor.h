#pragma once
// Spins a rotor model about one of its local axes at a speed that eases toward a target.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace game {

class HelicopterRotor final : public engine::Component {
    ENGINE_COMPONENT(HelicopterRotor)
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };
    static constexpr float kMaxSpeed = 3000.0f;  // degrees per second

    Axis rotateAxis = Axis::Y;
    float rotateDegree = 0.0f;
    engine::Vector3 originalRotate;
    float targetSpeed = 0.0f;
    float acceleration = 10.0f;

    float RotorSpeed() const { return rotorSpeed; }
    void set_RotorSpeed(float s);
    void StartRotating(float speed);
    void Stop() { targetSpeed = 0.0f; }

    void Start() override;
    void Update() override;

private:
    float rotorSpeed = 0.0f;
};

}  // namespace game

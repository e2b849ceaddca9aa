/*
 * Eases the rotor's speed toward the target set by StartRotating or Stop, then turns the model by
 * that speed each frame. Callers change only the target, so a rotor speeds up and slows down
 * gradually.
 */
#include "gameplay/control/HelicopterRotor.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace game {

using engine::Mathf;

void HelicopterRotor::Reflect(engine::TypeBuilder<HelicopterRotor>& t) {
    t.Field("rotateAxis", &HelicopterRotor::rotateAxis)
        .Field("rotateDegree", &HelicopterRotor::rotateDegree)
        .Field("targetSpeed", &HelicopterRotor::targetSpeed)
        .Field("acceleration", &HelicopterRotor::acceleration)
        .Field("rotorSpeed", &HelicopterRotor::rotorSpeed);
}
ENGINE_REGISTER_COMPONENT(HelicopterRotor);

void HelicopterRotor::set_RotorSpeed(float s) { rotorSpeed = Mathf::Clamp(s, 0.0f, kMaxSpeed); }

void HelicopterRotor::StartRotating(float speed) { targetSpeed = Mathf::Clamp(speed, 0.0f, kMaxSpeed); }

// Kept so that Update can rebuild the rotation from it, leaving the two other axes at their
// starting angles.
void HelicopterRotor::Start() { originalRotate = transform()->localEulerAngles(); }

void HelicopterRotor::Update() {
    const float dt = engine::Time::deltaTime;
    // The default acceleration of 10 changes the speed by 1000 per second, so going from rest to
    // 3000 takes three seconds.
    set_RotorSpeed(Mathf::MoveTowards(rotorSpeed, targetSpeed, acceleration * dt * 100.0f));
    // The wrap keeps the angle small however long the rotor runs: 350 plus a step of 60 gives 50.
    rotateDegree = std::fmod(rotateDegree + dt * rotorSpeed, 360.0f);
    engine::Vector3 e = originalRotate;
    switch (rotateAxis) {
        case Axis::X:
            e.x = rotateDegree;
            break;
        case Axis::Y:
            e.y = rotateDegree;
            break;
        case Axis::Z:
            e.z = rotateDegree;
            break;
    }
    transform()->set_localEulerAngles(e);
}

}  // namespace game

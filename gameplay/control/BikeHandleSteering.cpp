/*
 * Keeps one steering angle from frame to frame, pushes it by the input axis or eases it back to
 * zero, limits it, and writes it to the handle as a yaw.
 */
#include "gameplay/control/BikeHandleSteering.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Input.h"

namespace game {

using engine::Mathf;

void BikeHandleSteering::Reflect(engine::TypeBuilder<BikeHandleSteering>& t) {
    t.Field("steeringHandle", &BikeHandleSteering::steeringHandle)
        .Field("turnSpeed", &BikeHandleSteering::turnSpeed)
        .Field("returnSpeed", &BikeHandleSteering::returnSpeed)
        .Field("maxTurnAngle", &BikeHandleSteering::maxTurnAngle)
        .Field("currentSteerAngle", &BikeHandleSteering::currentSteerAngle);
}
ENGINE_REGISTER_COMPONENT(BikeHandleSteering);

void BikeHandleSteering::Update() {
    const float dt = engine::Time::deltaTime;
    const float h = engine::Input::GetAxis("Horizontal");
    // Inside the 0.01 dead zone the angle shrinks by a fraction: returnSpeed 5 and dt 0.02 give
    // 0.1, so 30 becomes 27. The clamp to 1 stops a long frame from swinging past straight.
    if (Mathf::Abs(h) > 0.01f)
        currentSteerAngle += h * turnSpeed * dt;
    else
        currentSteerAngle += (0.0f - currentSteerAngle) * Mathf::Clamp(dt * returnSpeed, 0.0f, 1.0f);
    currentSteerAngle = Mathf::Clamp(currentSteerAngle, -maxTurnAngle, maxTurnAngle);
    // Replaces the handle's whole local rotation, pitch and roll included.
    if (engine::Transform* handle = steeringHandle.get())
        handle->set_localRotation(engine::Quaternion::Euler(0.0f, currentSteerAngle, 0.0f));
}

}  // namespace game

/*
 * Runs once per physics step and writes either the cockpit view's rotation or this rig's own
 * position and rotation, never both in one step.
 */
#include "gameplay/control/FollowTargetCamera.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "gameplay/control/HelicopterController.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void FollowTargetCamera::Reflect(engine::TypeBuilder<FollowTargetCamera>& t) {
    t.Field("Target", &FollowTargetCamera::Target)
        .Field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .Field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce)
        .Field("insideCamera", &FollowTargetCamera::insideCamera);
}
ENGINE_REGISTER_COMPONENT(FollowTargetCamera);

void FollowTargetCamera::FixedUpdate() {
    HelicopterController* heli = Target.get();
    if (!heli) return;
    const float dt = engine::Time::fixedDeltaTime;
    engine::Transform* t = heli->transform();
    Vector3 heading = t->forward();
    // Dropping y keeps pitch and roll out of the view. A nose pointing straight up or down leaves
    // no heading at all, so world forward stands in.
    heading.y = 0.0f;
    heading = heading.normalized();
    if (heading == Vector3::zero()) heading = Vector3::forward();
    const Quaternion look = Quaternion::LookRotation(heading);
    if (insideCamera) {
        if (engine::GameObject* inside = heli->InsideCameraView.get())
            inside->transform()->set_rotation(look);
        return;
    }
    engine::Transform* rig = transform();
    const Quaternion rot = Quaternion::Slerp(rig->rotation(), look, 10.0f * RotationFolowForce * dt);
    // With a force of 5 and a step of 0.02 s the weight is 0.1, a tenth of the remaining gap per
    // step. The clamp keeps a large force from overshooting the helicopter.
    const Vector3 pos =
        Vector3::Lerp(rig->position(), t->position(), Mathf::Clamp(PositionFolowForce * dt, 0.0f, 1.0f));
    rig->SetPositionAndRotation(pos, rot);
}

}  // namespace game

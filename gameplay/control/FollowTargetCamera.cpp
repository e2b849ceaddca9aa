#include "gameplay/control/FollowTargetCamera.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "gameplay/control/HelicopterController.h"

namespace game {

using engine::Vector3;

void FollowTargetCamera::Reflect(engine::TypeBuilder<FollowTargetCamera>& t) {
    t.Field("Target", &FollowTargetCamera::Target)
        .Field("distance", &FollowTargetCamera::distance)
        .Field("height", &FollowTargetCamera::height);
}
ENGINE_REGISTER_COMPONENT(FollowTargetCamera);

void FollowTargetCamera::LateUpdate() {
    HelicopterController* heli = Target.get();
    if (!heli) return;
    engine::Transform* t = heli->transform();
    Vector3 back = t->forward();
    back.y = 0.0f;
    back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
    const Vector3 pos = t->position() - back * distance + Vector3(0.0f, height, 0.0f);
    const Vector3 dir = t->position() - pos;
    transform()->SetPositionAndRotation(pos, engine::Quaternion::LookRotation(dir));
}

}  // namespace game

/*
 * Each frame, points the part's forward axis along the line from the target's local position to
 * its own, shifted by `position`.
 */
#include "gameplay/control/RearLookAt.h"

#include "engine/math/Quaternion.h"

namespace game {

void RearLookAt::Reflect(engine::TypeBuilder<RearLookAt>& t) {
    t.Field("target", &RearLookAt::target).Field("position", &RearLookAt::position);
}
ENGINE_REGISTER_COMPONENT(RearLookAt);

void RearLookAt::Update() {
    const engine::Transform* t = target.get();
    if (!t) return;
    const engine::Vector3 along = transform()->localPosition() - t->localPosition() + position;
    // A zero vector has no direction, so the last rotation stays.
    if (along.sqrMagnitude() > 0.0f)
        transform()->set_localRotation(engine::Quaternion::LookRotation(along, engine::Vector3::up()));
}

}  // namespace game

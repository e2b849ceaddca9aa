/*
 * Each Update passes the target's current position to the PathFollower on the same object, if
 * there is one.
 */
#include "packages/DestinationTarget.h"

#include "engine/core/Transform.h"
#include "packages/PathFollower.h"

namespace platform {

void DestinationTarget::Reflect(engine::TypeBuilder<DestinationTarget>& t) {
    t.Field("target", &DestinationTarget::target);
}
ENGINE_REGISTER_COMPONENT(DestinationTarget);

void DestinationTarget::Update() {
    engine::Transform* t = target.get();
    // Without a target the follower keeps the last destination it was given.
    if (!t) return;
    if (PathFollower* follower = GetComponent<PathFollower>()) follower->set_destination(t->position());
}

}  // namespace platform

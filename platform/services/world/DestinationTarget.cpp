/*
 * Hands the target's current position to the PathFollower on each Update, so the destination
 * follows a moving target; without a target the follower keeps its last destination.
 */
#include "services/world/DestinationTarget.h"

#include "engine/Transform.h"
#include "services/world/PathFollower.h"

namespace platform {

void DestinationTarget::Reflect(engine::TypeBuilder<DestinationTarget>& t) {
    t.Field("target", &DestinationTarget::target);
}
ENGINE_REGISTER_COMPONENT(DestinationTarget);

void DestinationTarget::Update() {
    engine::Transform* t = target.get();
    if (!t) return;
    if (PathFollower* follower = GetComponent<PathFollower>()) follower->set_destination(t->position());
}

}  // namespace platform

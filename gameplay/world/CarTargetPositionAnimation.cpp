/*
 * Enabling logs a line and starts a tween toward the target; without a target nothing moves.
 */
#include "gameplay/world/CarTargetPositionAnimation.h"

#include "engine/core/Debug.h"
#include "packages/TweenMove.h"

namespace game {

void CarTargetPositionAnimation::Reflect(engine::TypeBuilder<CarTargetPositionAnimation>& t) {
    t.Field("target", &CarTargetPositionAnimation::target);
}
ENGINE_REGISTER_COMPONENT(CarTargetPositionAnimation);

void CarTargetPositionAnimation::OnEnable() {
    engine::Debug::Log("MovementStarted");
    if (!target) return;
    // The target's position is read once here, so moving it later does not shift the end point.
    platform::TweenMove::Move(transform(), target->position(), kDuration, false);
}

}  // namespace game

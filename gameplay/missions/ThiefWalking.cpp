/*
 * Walks the character forward at a fixed speed while easing his heading toward target, until he
 * enters a collider tagged "Target" and kneels. The walking flag gates all movement: enabling sets
 * it, arrival and disabling clear it. Arrival depends on the tag alone, not on the target field.
 */
#include "gameplay/missions/ThiefWalking.h"

#include "engine/core/Time.h"
#include "engine/models/Animator.h"
#include "gameplay/world/HeadingTurn.h"
#include "physics/Collider.h"

namespace game {

void ThiefWalking::Reflect(engine::TypeBuilder<ThiefWalking>& t) {
    t.Field("target", &ThiefWalking::target)
        .Field("startPosition", &ThiefWalking::startPosition)
        .Field("walking", &ThiefWalking::walking);
}
ENGINE_REGISTER_COMPONENT(ThiefWalking);

namespace {
// Without an animator this does nothing, so walking and arrival work without one.
void Pose(engine::Animator* a, bool move, bool kneel, float layerWeight) {
    if (!a) return;
    a->SetBool("Move", move);
    a->SetBool("Kneel", kneel);
    a->SetLayerWeight(1, layerWeight);
}
}  // namespace

void ThiefWalking::Awake() { animator.reset(GetComponent<engine::Animator>()); }

void ThiefWalking::OnEnable() {
    if (animator) {
        animator->SetBool("Move", true);
        animator->SetLayerWeight(1, 1.0f);
    }
    walking = true;
}

void ThiefWalking::OnDisable() {
    // Done on hiding, so the next showing already begins at the start; the position is restored,
    // not the rotation.
    if (startPosition) transform()->set_position(startPosition->position());
    Pose(animator.get(), false, false, 0.0f);
    walking = false;
}

void ThiefWalking::Update() {
    if (!walking) return;
    const float dt = engine::Time::deltaTime;
    transform()->set_position(transform()->position() + transform()->forward() * kWalkSpeed * dt);
    // Plain frame time is the factor: a 0.02 s frame interpolates by 0.02.
    if (target) TurnToward(transform(), target->position(), dt);
}

void ThiefWalking::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Target")) return;
    Pose(animator.get(), false, true, 0.0f);
    walking = false;
}

}  // namespace game

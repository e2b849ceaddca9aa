/*
 * Moves the thief along his own forward axis while turning him toward target, so he follows curves
 * instead of straight legs between waypoints. Entering the trigger of the current target swaps in
 * the next link. Once target is null the turning ends, but a running thief keeps his last heading.
 * The stop flag suspends both moving and turning and leaves movementType as it is.
 */
#include "gameplay/missions/Thief.h"

#include "engine/core/Time.h"
#include "engine/models/Animator.h"
#include "gameplay/missions/ThiefWaypoint.h"
#include "gameplay/world/HeadingTurn.h"
#include "packages/MinimapEntity.h"
#include "physics/Collider.h"

namespace game {

void Thief::Reflect(engine::TypeBuilder<Thief>& t) {
    t.Field("movementType", &Thief::movementType)
        .Field("target", &Thief::target)
        .Field("runSpeed", &Thief::runSpeed)
        .Field("rotationSpeed", &Thief::rotationSpeed)
        .Field("m_MapIcon", &Thief::m_MapIcon)
        .Field("stop", &Thief::stop)
        .Method("StopMovement", &Thief::StopMovement)
        .Method("StartMovement", &Thief::StartMovement);
}
ENGINE_REGISTER_COMPONENT(Thief);

void Thief::Awake() { _Animator.reset(GetComponent<engine::Animator>()); }

void Thief::OnEnable() {
    switch (movementType) {
        case MovementType::RUN:
            if (_Animator) _Animator->SetInteger("MoveState", 1);
            break;
        case MovementType::STOP:
            if (_Animator) _Animator->SetInteger("MoveState", 0);
            break;
        // This mode shows the map icon and leaves the animator alone; Movement changes no position
        // for it, though the turn toward target still runs.
        case MovementType::WALK:
            if (m_MapIcon) m_MapIcon->set_enabled(true);
            break;
    }
}

void Thief::OnDisable() {
    if (m_MapIcon) m_MapIcon->set_enabled(false);
}

void Thief::Update() { Movement(); }

void Thief::Movement() {
    const float dt = engine::Time::deltaTime;
    if (movementType == MovementType::RUN && !stop)
        transform()->set_position(transform()->position() + transform()->forward() * runSpeed * dt);
    // The last argument is a share of the remaining turn, not an angle: rotationSpeed 1 and a 0.02
    // s frame give 0.02.
    if (target && !stop) TurnToward(transform(), target->position(), rotationSpeed * dt);
}

void Thief::OnTriggerEnter(engine::Collider* other) {
    // Only the waypoint now aimed at counts, so brushing another link cannot skip or repeat part
    // of the chain.
    if (!other || !target || !other->CompareTag("Waypoint") || other->gameObject() != target->gameObject())
        return;
    // A tagged target without a ThiefWaypoint ends the chain just as the last link does.
    auto* waypoint = other->GetComponent<ThiefWaypoint>();
    target.reset(waypoint ? waypoint->GetNextWaypoint() : nullptr);
}

void Thief::StopMovement() {
    stop = true;
    if (_Animator) _Animator->SetInteger("MoveState", 0);
}

void Thief::StartMovement() {
    stop = false;
    if (_Animator) _Animator->SetInteger("MoveState", 1);
}

}  // namespace game

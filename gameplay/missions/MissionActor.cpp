/*
 * Resolves a collider to the object that owns the contact, and decides from the scene hierarchy
 * whether an actor belongs to the running mission.
 */
#include "gameplay/missions/MissionActor.h"

#include "engine/core/Transform.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace game {

engine::GameObject* ContactObject(const engine::Collider* other) {
    if (!other) return nullptr;
    if (engine::Rigidbody* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

bool ContactTagged(const engine::Collider* other, std::string_view tag) {
    if (!other) return false;
    if (other->CompareTag(tag)) return true;
    engine::GameObject* owner = ContactObject(other);
    return owner && owner->CompareTag(tag);
}

// Actors ask this before they end a mission, so one that lies outside the current target cannot
// complete or fail it. Without a manager, a running mission or a target the answer is false.
bool RunsMissionOf(const engine::GameObject* actor) {
    MissionManager* missions = MissionManager::Instance.get();
    if (!actor || !missions || !missions->missionRunning) return false;
    MissionData* mission = missions->GetCurrentMission();
    return mission && mission->m_TargetTransform &&
           actor->transform()->IsChildOf(mission->m_TargetTransform.get());
}

}  // namespace game

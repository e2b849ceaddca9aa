#include "gameplay/control/WalkTowardsCarDoorHandler.h"

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/core/Time.h"
#include "gameplay/hud/UIManager.h"
#include "navigation/NavMesh.h"
#include "packages/ThirdPersonCamera.h"

namespace game {

using engine::Debug;
using engine::Vector3;

void WalkTowardsCarDoorHandler::Reflect(engine::TypeBuilder<WalkTowardsCarDoorHandler>& t) {
    t.Field("agent", &WalkTowardsCarDoorHandler::agent)
        .Field("target", &WalkTowardsCarDoorHandler::target)
        .Field("animator", &WalkTowardsCarDoorHandler::animator)
        .Field("Player", &WalkTowardsCarDoorHandler::Player)
        .Field("OfficerCamera", &WalkTowardsCarDoorHandler::OfficerCamera)
        .Field("stopDistance", &WalkTowardsCarDoorHandler::stopDistance);
}
ENGINE_REGISTER_COMPONENT(WalkTowardsCarDoorHandler);

void WalkTowardsCarDoorHandler::Awake() {
    // An agent assigned in the scene takes precedence over the one found on this object.
    if (!agent) agent.reset(GetComponent<engine::NavMeshAgent>());
    path = engine::NavMeshPath{};
}

void WalkTowardsCarDoorHandler::OnEnable() {
    ValidateReferences();
    EnsureOnNavMesh();
    if (Player) transform()->set_position(Player->transform()->position());
    if (agent) {
        agent->set_enabled(true);
        // The agent stays at rest with no old path until SetDestination releases it 0.2 seconds
        // later.
        agent->set_isStopped(true);
        agent->ResetPath();
    }
    SetOfficerVisible(false);
    Invoke("SetDestination", 0.2f, [this] { SetDestination(); });
    if (OfficerCamera) OfficerCamera->SetFollowTarget(transform());
    Invoke("WalkTimedOut", kWalkTimeLimit, [this] { WalkTimedOut(); });
}

void WalkTowardsCarDoorHandler::OnDisable() {
    // A walk broken off from outside has nothing left to time out.
    CancelInvoke("WalkTimedOut");
}

void WalkTowardsCarDoorHandler::ValidateReferences() {
    if (!agent) Debug::LogError("NavMeshAgent is missing on " + gameObject()->name() + "!");
    if (!target) Debug::LogError("Target is not assigned!");
    if (!animator) Debug::LogError("Animator is missing!");
    if (!Player) Debug::LogError("Player object is missing!");
    if (!OfficerCamera) Debug::LogError("Third-person camera controller is missing!");
}

void WalkTowardsCarDoorHandler::EnsureOnNavMesh() {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(transform()->position(), hit, 10.0f, engine::NavMesh::AllAreas))
        transform()->set_position(hit.position);
    else
        Debug::LogError("Failed to find a valid position on NavMesh for " + gameObject()->name());
}

void WalkTowardsCarDoorHandler::SetDestination() {
    if (!agent || !agent->enabled()) return;
    // OnEnable moved the transform to the player after its own snap, so the position has to be
    // brought onto the mesh again before a path is requested.
    EnsureOnNavMesh();
    agent->set_isStopped(false);
    if (!target) return;
    agent->SetDestination(target->position());
    // Opens the gate in Update. Without a target it stays shut, and the time limit is what ends
    // the walk.
    startPlay = true;
    agent->CalculatePath(target->position(), path);
}

void WalkTowardsCarDoorHandler::Update() {
    if (!startPlay || !agent || !agent->enabled() || !agent->isOnNavMesh()) return;
    if (target) {
        // Set anew each frame so that the walk follows a door that moves.
        agent->SetDestination(target->position());
        agent->CalculatePath(target->position(), path);
    }
    HandleAnimation();
    RotateTowardsTarget();
    if (HasReachedTarget()) ArriveAtDoor();
}

void WalkTowardsCarDoorHandler::HandleAnimation() {
    if (animator) animator->SetFloat("Forward", agent->velocity().magnitude());
}

void WalkTowardsCarDoorHandler::RotateTowardsTarget() {
    Vector3 v = agent->velocity();
    // The limit is on squared speed, so turning stops below about 0.32 units per second, where the
    // direction of travel is too weak to face.
    if (v.sqrMagnitude() <= 0.1f) return;
    engine::Quaternion look = engine::Quaternion::LookRotation(v);
    // Covers a share of the remaining angle each frame: at 60 frames per second, 10/60 or about 17
    // percent.
    transform()->set_rotation(
        engine::Quaternion::Slerp(transform()->rotation(), look, engine::Time::deltaTime * 10.0f));
}

bool WalkTowardsCarDoorHandler::HasReachedTarget() const {
    // The remaining distance counts only once the path is computed. Being near is not enough
    // either: at 0.8 units with a speed of 0.5 the walk goes on until the agent has slowed below
    // 0.1.
    return agent->isOnNavMesh() && !agent->pathPending() && agent->remainingDistance() <= stopDistance &&
           agent->velocity().magnitude() < 0.1f;
}

void WalkTowardsCarDoorHandler::ResetParams() {
    if (!agent || !agent->isOnNavMesh()) return;
    agent->set_isStopped(true);
    agent->ResetPath();
    agent->set_velocity(Vector3{0.0f, 0.0f, 0.0f});
}

void WalkTowardsCarDoorHandler::SetOfficerVisible(bool visible) {
    // Only the first child is switched, so the Player object itself stays as it was and can still
    // supply its position and camera target.
    if (Player && Player->transform()->childCount() > 0)
        Player->transform()->GetChild(0)->gameObject()->SetActive(visible);
}

void WalkTowardsCarDoorHandler::ArriveAtDoor() {
    // Cancelled first so that a finished walk cannot arrive a second time through the timeout.
    CancelInvoke("WalkTimedOut");
    SetOfficerVisible(true);
    if (OfficerCamera && Player) OfficerCamera->SetFollowTarget(Player->transform());
    UIManager::EnableTimelineForCarIn();
    startPlay = false;
    ResetParams();
    // Comes last because it ends the walk by disabling this component along with its object.
    gameObject()->SetActive(false);
}

void WalkTowardsCarDoorHandler::WalkTimedOut() {
    Debug::LogWarning("[WalkTowardsCarDoorHandler] " + gameObject()->name() + " did not reach the door in " +
                      std::to_string(static_cast<int>(kWalkTimeLimit)) + " seconds; placed at the door.");
    if (target) {
        // Warp moves the agent's own position along with the object; the next line adds the door's
        // rotation, which Warp does not take.
        if (agent && agent->enabled()) agent->Warp(target->position());
        transform()->SetPositionAndRotation(target->position(), target->rotation());
    }
    ArriveAtDoor();
}

}  // namespace game

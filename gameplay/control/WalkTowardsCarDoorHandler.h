#pragma once
// The car's walking double on the navigation mesh: walks from where the officer stood to the car's
// door, then hands over to the enter timeline.
#include "engine/models/Animator.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshPath.h"

namespace platform {
class ThirdPersonCamera;
}

namespace game {

class WalkTowardsCarDoorHandler final : public engine::Component {
    ENGINE_COMPONENT(WalkTowardsCarDoorHandler)
public:
    // A door that cannot be reached must not hold the player in the walk for ever.
    static constexpr float kWalkTimeLimit = 10.0f;

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<platform::ThirdPersonCamera> OfficerCamera;
    float stopDistance = 1.0f;
    bool startPlay = false;
    engine::NavMeshPath path;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetDestination();
    void ValidateReferences();
    void EnsureOnNavMesh();
    void HandleAnimation();
    void RotateTowardsTarget();
    bool HasReachedTarget() const;
    void ResetParams();
    void ArriveAtDoor();
    void WalkTimedOut();
    void SetOfficerVisible(bool visible);
};

}  // namespace game

#pragma once
// One pedestrian of the street: walks (or runs) ahead, turns toward its next waypoint, stands while it
// touches something stopped.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}

namespace game::PedestrianSystem {

class PedestrianSystemManager;

class Pedestrian final : public engine::Component {
    ENGINE_COMPONENT(Pedestrian)
public:
    enum class MovementType : int { WALK = 0, RUN = 1 };

    MovementType movementType = MovementType::WALK;
    engine::Ref<engine::Transform> target;
    float walkSpeed = 0.2f;
    float runSpeed = 0.2f;
    float rotationSpeed = 1.0f;
    bool isDestroyed = false;
    bool stop = false;
    engine::Ref<engine::Animator> _Animator;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void StopMovement();
    void StartMovement();
    // Removes the pedestrian once. The count it lowers is the one of the system that spawned it (a
    // pedestrian placed by hand was never counted), whichever system the caller names.
    void DestroyPedestrian(PedestrianSystemManager* pedestrianSystem);

    // Set by the system whose count this pedestrian is part of.
    void CountedBy(PedestrianSystemManager* system);

private:
    engine::Ref<PedestrianSystemManager> countedBy_;
};

}  // namespace game::PedestrianSystem

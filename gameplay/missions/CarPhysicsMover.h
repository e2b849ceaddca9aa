#pragma once
// Drives the escorted car round its waypoint loop by moving its body each physics step (no forces),
// stops it at obstacles and fails the escort when the player's vehicle is too far away.
#include <cstdint>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"

namespace engine {
class Rigidbody;
}

namespace game {

class EscortMissionManager;

class CarPhysicsMover final : public engine::Component {
    ENGINE_COMPONENT(CarPhysicsMover)
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float moveSpeed = 5.0f;
    float turnSpeed = 60.0f;
    float obstacleDetectionRange = 3.0f;
    int obstacleLayers = 0;
    float distanceToTarget = 0.5f;
    float distanceToFailLevel = 100.0f;
    std::vector<engine::Ref<engine::Transform>> frontWheels;
    std::vector<engine::Ref<engine::Transform>> rearWheels;
    float wheelRadius = 0.35f;
    engine::Ref<EscortMissionManager> missionManager;
    engine::Ref<engine::Text> DistanceText;
    engine::Ref<engine::Rigidbody> rb;
    std::int32_t currentWaypointIndex = 0;
    float steeringAngle = 0.0f;
    engine::Ref<engine::Transform> target;
    engine::Vector3 initialPosition;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // Back at its start, facing its first waypoint, stopped.
    void ResetCar();

private:
    void TurnWheels(float travelled);
};

}  // namespace game

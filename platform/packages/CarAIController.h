#pragma once
// The car-controller package's AI driver: steers the CarController on its own object around a loop of
// waypoints at a cruising speed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace platform {

class CarController;

class CarAIController : public engine::Component {
    ENGINE_COMPONENT(CarAIController)
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float cruiseSpeed = 40.0f;  // km/h
    float waypointReachedDistance = 4.0f;
    float fullSteerAngle = 30.0f;  // degrees off the waypoint that ask for full lock
    int currentWaypointIndex = 0;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Back to the state recorded when the object was created: waypoint and lap counters, path and inputs
    // cleared; with resetPose also the initial position and rotation, the body stopped.
    void ResetToInitialState(bool resetPose);

    int lap() const { return lap_; }
    // Where the driver is heading now (the current waypoint); empty without waypoints.
    const std::vector<engine::Vector3>& path() const { return path_; }
    CarController* car() const;

private:
    engine::Ref<CarController> car_;
    engine::Vector3 initialPosition_;
    engine::Quaternion initialRotation_ = engine::Quaternion::identity();
    int lap_ = 0;
    std::vector<engine::Vector3> path_;
};

}  // namespace platform

/*
 * Moves the escorted car along a closed list of waypoints and watches how far the player is from
 * it. FixedUpdate steers and moves the body and turns the wheels by the distance covered, while
 * Update shows the distance and reports a failed escort. Both work only while RunsMissionOf
 * accepts this object. They rely on the body found in Awake, and ResetCar puts the waypoint index,
 * pose and steering back for a new run.
 */
#include "gameplay/missions/CarPhysicsMover.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/EscortMissionManager.h"
#include "gameplay/missions/MissionActor.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// The body and the current target are not listed because they are found at run time, in Awake and
// FixedUpdate.
void CarPhysicsMover::Reflect(engine::TypeBuilder<CarPhysicsMover>& t) {
    t.Field("waypoints", &CarPhysicsMover::waypoints)
        .Field("moveSpeed", &CarPhysicsMover::moveSpeed)
        .Field("turnSpeed", &CarPhysicsMover::turnSpeed)
        .Field("obstacleDetectionRange", &CarPhysicsMover::obstacleDetectionRange)
        .Field("obstacleLayers", &CarPhysicsMover::obstacleLayers)
        .Field("distanceToTarget", &CarPhysicsMover::distanceToTarget)
        .Field("distanceToFailLevel", &CarPhysicsMover::distanceToFailLevel)
        .Field("frontWheels", &CarPhysicsMover::frontWheels)
        .Field("rearWheels", &CarPhysicsMover::rearWheels)
        .Field("wheelRadius", &CarPhysicsMover::wheelRadius)
        .Field("missionManager", &CarPhysicsMover::missionManager)
        .Field("DistanceText", &CarPhysicsMover::DistanceText)
        .Field("currentWaypointIndex", &CarPhysicsMover::currentWaypointIndex)
        .Field("steeringAngle", &CarPhysicsMover::steeringAngle)
        .Field("initialPosition", &CarPhysicsMover::initialPosition);
}
ENGINE_REGISTER_COMPONENT(CarPhysicsMover);

namespace {

// The unit vector from `from` to `to`, zero when they (nearly) meet.
Vector3 DirectionTo(Vector3 from, Vector3 to) {
    // The length test avoids dividing by zero when the car stands on the waypoint.
    Vector3 d = to - from;
    float length = d.magnitude();
    return length > 1e-5f ? d / length : Vector3::zero();
}

}  // namespace

void CarPhysicsMover::Awake() {
    rb.reset(GetComponent<engine::Rigidbody>());
    // Physics steps and drawn frames do not coincide; interpolation smooths the car's motion
    // between steps.
    if (rb) rb->set_interpolation(engine::RigidbodyInterpolation::Interpolate);
}

void CarPhysicsMover::FixedUpdate() {
    if (waypoints.empty() || !rb) return;
    // A failed or finished escort leaves the car where it is.
    if (!RunsMissionOf(gameObject())) return;
    // An index outside the list, for example after the list was shortened, starts the loop again
    // instead of reading past its end.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<std::int32_t>(waypoints.size()))
        currentWaypointIndex = 0;
    target = waypoints[static_cast<size_t>(currentWaypointIndex)];
    // An empty waypoint slot holds the car: the index moves on only after a step towards a real
    // target.
    if (!target) return;
    const Vector3 position = rb->position();
    Vector3 direction = DirectionTo(position, target->position());
    // Height is dropped so the car turns only about the vertical axis. The vector is no longer of
    // unit length, but only its angle is used.
    direction.y = 0.0f;

    const Vector3 forward = transform()->forward();
    // The ray starts half a metre above the body's position, and it is cast before any movement,
    // so a blocked car does not advance in that step. The waypoint index is kept, and the test is
    // repeated in the next step.
    if (engine::Physics::Raycast(position + Vector3::up() * 0.5f, forward, obstacleDetectionRange,
                                 obstacleLayers)) {
        rb->set_velocity(Vector3::zero());
        if (!rb->isKinematic) rb->set_isKinematic(true);
        return;
    }
    const float angle = Vector3::SignedAngle(forward, direction, Vector3::up());
    // The angle is clamped to one degree either way, so steeringAngle is a turn rate in degrees
    // per second. With turnSpeed 60, an error of 20 degrees gives 60, or 1.2 degrees in a 0.02 s
    // step; an error of 0.5 gives 30.
    steeringAngle = turnSpeed * Mathf::Clamp(angle, -1.0f, 1.0f);
    const float dt = engine::Time::fixedDeltaTime;
    rb->MoveRotation(rb->rotation() * Quaternion::AngleAxis(steeringAngle * dt, Vector3::up()));
    // Uses the heading from before this step's rotation, so the turn affects the path from the
    // next step on.
    const Vector3 step = forward * moveSpeed * dt;
    rb->MovePosition(position + step);
    TurnWheels(step.magnitude());
    // Measured from the position just requested, as the body itself moves later, in the physics
    // step. Height counts here, so a waypoint must lie within distanceToTarget of the car's own
    // level to be reached. After the last of four waypoints, (3 + 1) % 4 leads back to 0.
    if (Vector3::Distance(position + step, target->position()) < distanceToTarget)
        currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<std::int32_t>(waypoints.size());
}

void CarPhysicsMover::TurnWheels(float travelled) {
    // Distance over circumference gives turns, and 360 makes them degrees: 0.1 m on a 0.35 m wheel
    // is about 16.4 degrees. wheelRadius must not be zero.
    const float roll = travelled / (2.0f * Mathf::PI * wheelRadius) * 360.0f;
    for (auto& wheel : frontWheels) {
        if (!wheel) continue;
        wheel->Rotate(Vector3(roll, 0.0f, 0.0f), engine::Space::Self);
        const float x = Mathf::Repeat(wheel->localEulerAngles().x, 360.0f);
        // Front wheels show half the turn rate as their angle, so a steeringAngle of 60 turns them
        // 30 degrees.
        wheel->set_localRotation(Quaternion::Euler(x, steeringAngle * 0.5f, 0.0f));
    }
    for (auto& wheel : rearWheels)
        if (wheel) wheel->Rotate(Vector3(roll, 0.0f, 0.0f), engine::Space::Self);
}

void CarPhysicsMover::Update() {
    GameManager* gm = GameManager::instance.get();
    VehiclePlayer* vehicle = gm ? gm->CurrentVehiclePlayer.get() : nullptr;
    if (!vehicle || !RunsMissionOf(gameObject())) return;
    const float d = Vector3::Distance(transform()->position(), vehicle->transform()->position());
    if (DistanceText) DistanceText->text = std::to_string(Mathf::RoundToInt(d)) + "m";
    // The limit itself still passes: at the default of 100 only a greater distance fails the
    // escort.
    if (d > distanceToFailLevel) {
        engine::Debug::LogError("LevelFailed");
        if (missionManager) missionManager->ResetTransform(false);
    }
}

void CarPhysicsMover::ResetCar() {
    currentWaypointIndex = 0;
    transform()->set_localPosition(initialPosition);
    if (!waypoints.empty() && waypoints[0]) {
        Vector3 facing = waypoints[0]->position() - initialPosition;
        facing.y = 0.0f;
        // A first waypoint straight above or at the start gives no direction, and the car then
        // keeps its rotation.
        facing = facing.magnitude() > 1e-5f ? facing.normalized() : Vector3::zero();
        if (facing != Vector3::zero())
            transform()->set_localRotation(Quaternion::LookRotation(facing, Vector3::up()));
    }
    // The velocities are cleared while the body is still dynamic, then it is made kinematic so
    // that forces cannot move it from the start.
    if (rb && !rb->isKinematic) {
        rb->set_velocity(Vector3::zero());
        rb->set_angularVelocity(Vector3::zero());
        rb->set_isKinematic(true);
    }
    steeringAngle = 0.0f;
}

}  // namespace game

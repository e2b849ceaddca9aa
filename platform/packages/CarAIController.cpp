/*
 * Drives the car by turning the current waypoint into steering, throttle and brake once per
 * physics step. Awake caches the car and the starting pose; FixedUpdate picks the target, moves on
 * to the next one when close enough, and hands one set of inputs to the car. The waypoint index
 * and lap count carry over between steps, while the path holds just the present target.
 */
#include "packages/CarAIController.h"

#include "engine/math/Mathf.h"
#include "engine/core/Transform.h"
#include "physics/Rigidbody.h"
#include "packages/CarController.h"

namespace platform {

using engine::Mathf;
using engine::Vector3;

void CarAIController::Reflect(engine::TypeBuilder<CarAIController>& t) {
    t.Field("waypoints", &CarAIController::waypoints)
        .Field("cruiseSpeed", &CarAIController::cruiseSpeed)
        .Field("waypointReachedDistance", &CarAIController::waypointReachedDistance)
        .Field("fullSteerAngle", &CarAIController::fullSteerAngle)
        .Field("currentWaypointIndex", &CarAIController::currentWaypointIndex);
}
ENGINE_REGISTER_COMPONENT(CarAIController);

void CarAIController::Awake() {
    car_.reset(GetComponent<CarController>());
    initialPosition_ = transform()->position();
    initialRotation_ = transform()->rotation();
}

CarController* CarAIController::car() const { return car_.get(); }

void CarAIController::FixedUpdate() {
    CarController* c = car_.get();
    if (!c) return;
    CarInputs in;
    const int n = static_cast<int>(waypoints.size());
    engine::Transform* target = nullptr;
    if (n > 0) {
        // The index is a public field and the list can change size, so it is brought back into
        // range before use.
        if (currentWaypointIndex < 0 || currentWaypointIndex >= n) currentWaypointIndex = 0;
        target = waypoints[static_cast<size_t>(currentWaypointIndex)].get();
    }
    if (!target) {
        // Nowhere to go: hold the car where it is.
        path_.clear();
        in.brake = 1.0f;
        c->SetAIInputs(in);
        return;
    }
    Vector3 pos = transform()->position();
    Vector3 to = target->position() - pos;
    // Distance and heading are measured on the ground plane, so a waypoint placed above or below
    // the car can still be reached.
    to.y = 0.0f;
    if (to.magnitude() < waypointReachedDistance) {
        currentWaypointIndex = (currentWaypointIndex + 1) % n;
        // Wrapping from the last waypoint to the first completes a lap.
        if (currentWaypointIndex == 0) ++lap_;
        if (engine::Transform* next = waypoints[static_cast<size_t>(currentWaypointIndex)].get()) {
            target = next;
            to = target->position() - pos;
            to.y = 0.0f;
        }
    }
    path_.assign(1, target->position());

    Vector3 forward = transform()->forward();
    forward.y = 0.0f;
    const float angle = Vector3::SignedAngle(forward, to, Vector3::up());
    // With fullSteerAngle 30, a waypoint 15 degrees off gives half lock. The check avoids dividing
    // by zero.
    in.steer = fullSteerAngle > 0.0f ? Mathf::Clamp(angle / fullSteerAngle, -1.0f, 1.0f) : 0.0f;
    // Slower through sharp turns, so the car does not run wide of its waypoint.
    const float wanted = cruiseSpeed * Mathf::Lerp(1.0f, 0.5f, Mathf::Abs(in.steer));
    const float speed = c->currentSpeed();
    // At half lock a cruiseSpeed of 40 gives 40 * 0.75 = 30: full throttle below 30, brake above
    // 40, and neither in between, which keeps the car from switching back and forth.
    if (speed < wanted)
        in.throttle = 1.0f;
    else if (speed > wanted + 10.0f)
        in.brake = 0.5f;
    c->SetAIInputs(in);
}

void CarAIController::OnDisable() { path_.clear(); }

void CarAIController::ResetToInitialState(bool resetPose) {
    currentWaypointIndex = 0;
    lap_ = 0;
    path_.clear();
    if (CarController* c = car_.get()) c->ClearTouchInputs();
    if (!resetPose) return;
    transform()->SetPositionAndRotation(initialPosition_, initialRotation_);
    if (engine::Rigidbody* rb = GetComponent<engine::Rigidbody>()) {
        // Stops the body so that it does not carry its old motion away from the restored pose.
        if (!rb->isKinematic) {
            rb->set_velocity(Vector3::zero());
            rb->set_angularVelocity(Vector3::zero());
        }
    }
}

}  // namespace platform

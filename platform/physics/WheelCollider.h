#pragma once
// A wheel on a child object of a Rigidbody: a suspension ray along the body's down axis from the wheel's
// mount point (the wheel centre with the suspension fully compressed), a spinning wheel driven by motor and
// brake torque, and tyre forces from the friction curves. It acts on the nearest Rigidbody in its parents.
//
// Fields may be changed at any time; they are handed to the wheel before every step.
#include <cstddef>
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "physics/JointSpring.h"
#include "physics/PhysicsTypes.h"
#include "physics/WheelFrictionCurve.h"
#include "physics/WheelHit.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class WheelCollider final : public Component {
    ENGINE_COMPONENT(WheelCollider)
public:
    // On a line of its own, so the per-step check reads the public fields in two cache lines.
    alignas(64) Vector3 center;  // mount point in the object's frame
    float radius = 0.5f;
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();
    float motorTorque = 0.0f;  // N*m, positive drives forward
    float brakeTorque = 0.0f;  // N*m, >= 0
    float steerAngle = 0.0f;   // degrees about the body's up; positive turns right
    // (center to steerAngle are declared together: the per-step check compares them as one block.)

    // Signed: positive while rolling forward.
    float rpm() const;
    bool isGrounded() const;
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre with the suspension as it is now, and its rotation (body, steer, spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The share of the body's weight this wheel carries.
    float sprungMass() const;
    Rigidbody* attachedRigidbody() const { return body_; }

    WheelId wheelId() const { return id_; }

    WheelCollider();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    // The public fields' size, center to steerAngle: the per-step check compares them as one block
    // against the copy the system keeps of what it last handed over.
    static constexpr std::size_t kFieldBytes = 96;

    WheelId id_ = kInvalidId;
    Rigidbody* body_ = nullptr;
    std::size_t slot_ = SIZE_MAX;
    // The last description handed to the world and what it was made from (Transform versions, the
    // centre), so that an unchanged wheel is not described again every step.
    WheelDesc described_;
    Vector3 describedCenter_;
    const Rigidbody* describedBody_ = nullptr;
    std::uint64_t describedVersion_ = 0, describedBodyVersion_ = 0;
};

}  // namespace engine

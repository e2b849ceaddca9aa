#pragma once
// A moving body. It is in the world while its object is active; its pose is written to the Transform after
// every step, and a Transform moved by code teleports it. Forces, torques and Move* requests take effect in
// the next step; velocity setters and teleports act at once.
//
// The plain fields may be written directly (content does); the world picks them up before the next step.
// The set_ methods write the field and apply it at once.
#include <cstddef>
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "physics/ForceMode.h"
#include "physics/PhysicsTypes.h"
#include "physics/RigidbodyConstraints.h"
#include "physics/RigidbodyInterpolation.h"

namespace engine {

class PhysicsSystem;

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    // On a cache line of their own with what the per-step check reads beside them.
    alignas(64) float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    float maxAngularVelocity = 7.0f;  // rad/s

private:
    friend class PhysicsSystem;
    // What the per-step check reads besides the plain fields (mass to maxAngularVelocity, declared
    // together: a new plain field goes between them) and the system's copy of their bits: the layer and the
    // Transform's change version the synced pose was taken at (0: compare the pose next step).
    int appliedLayer_ = 0;
    std::uint64_t syncedVersion_ = 0;

public:
    void set_mass(float m);
    void set_drag(float d);
    void set_angularDrag(float d);
    void set_useGravity(bool g);
    void set_isKinematic(bool k);
    void set_constraints(RigidbodyConstraints c);
    void set_interpolation(RigidbodyInterpolation i);
    void set_maxAngularVelocity(float w);

    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s, world
    void set_angularVelocity(Vector3 w);
    // Local centre of mass; derived from the colliders until set.
    Vector3 centerOfMass() const;
    void set_centerOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;
    void set_inertiaTensor(Vector3 diagonal);
    void ResetInertiaTensor();

    // The body's pose; setting it teleports the body (and its Transform).
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);

    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddTorque(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddTorque({x, y, z}, mode); }
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    // Reached during the next step: a kinematic body sweeps there, pushing what it meets.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // The backend handle; kInvalidId while the object is inactive.
    BodyId bodyId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // The Transform's version just before and just after the last write-back of its pose: a collider on the
    // same root object that had seen the first has missed nothing but that write.
    std::uint64_t writtenFrom_ = 0, writtenTo_ = 0;

    BodyId id_ = kInvalidId;
    std::size_t slot_ = SIZE_MAX;  // index in the system's body list
    // Values last handed to the backend, to notice direct field writes.
    float appliedMass_ = 1.0f, appliedDrag_ = 0.0f, appliedAngularDrag_ = 0.05f, appliedMaxAngular_ = 7.0f;
    bool appliedGravity_ = true, appliedKinematic_ = false;
    RigidbodyConstraints appliedConstraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation appliedInterpolation_ = RigidbodyInterpolation::None;
    // The Transform pose last written or read, to notice code moving the Transform.
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
};

}  // namespace engine

#pragma once
// The physics backend of one scene: rigid bodies, colliders and wheels behind typed handles, stepped
// by Bullet one fixed step at a time, with contact events and queries.
//
// Deterministic: the same calls in the same order give bit-identical results. Single-threaded: call from
// one thread. Calls on an invalid or stale handle do nothing and getters return defaults.
//
// Timing: forces, impulses and Move* requests are stored and take effect in
// the next Step; teleports (SetPosition/SetRotation) and velocity setters act at once. Contacts reported
// after a Step are the ones found at that step's start (before its integration).
#include <cstdint>
#include <experimental/propagate_const>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "physics/PhysicsTypes.h"

struct btDbvtBroadphase;

namespace engine {

namespace physics_detail {
struct WorldState;
}

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- World -------------------------------------------------------------------------------------------
    void SetGravity(const Vector3& g);
    Vector3 Gravity() const;
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    // What QueryTriggerInteraction::UseGlobal means; false at first: queries skip triggers unless asked.
    void SetQueriesHitTriggers(bool hit);
    bool QueriesHitTriggers() const;

    // Exactly one simulation step of dt seconds (no substeps), then rebuilds Events().
    void Step(float dt);
    // On at first: a kinematic body's wheels whose last step changed nothing, and which can see nothing new,
    // are not stepped again. Off steps every wheel every time, with the same results (for comparisons).
    void SetSkipSettledWheels(bool skip);
    // On at first: a kinematic body that a step left as it found it rests in Bullet (its pairs with what does
    // not move are not looked at again) until anything could make a step differ; it reads as awake all along.
    // Off keeps every kinematic body awake, with the same results (for comparisons).
    void SetRestKinematicBodies(bool rest);
    // Kinematic bodies resting now.
    std::size_t RestingCount() const;
    // Off at first: a resting body's broadphase entries leave Bullet's lists of moving entries, so that a
    // step does nothing for them. On hands each its unchanged box every step, as Bullet would for an awake
    // body, with the same results (for comparisons).
    void SetRefreshRestingEntries(bool refresh);
    // Bullet's broadphase, for checks of what it holds.
    const btDbvtBroadphase& Broadphase() const;
    // Off at first: each step's walks visit the bodies not resting, and only the resting ones that a call
    // reached, or that anything world-wide could change; on visits every body each step, with the same
    // results (for comparisons). A caller reading poses after a step (see StepPoseCandidates) reads them all.
    void SetWalkEveryBody(bool every);
    bool WalksEveryBody() const;
    // Counts bodies made and destroyed: while it stands, the world holds the same bodies.
    std::uint64_t BodySetRevision() const;
    // Bodies made from now on hold Bullet's own compound and rigid body, each from the heap, instead of ours
    // from slabs. The same results bit for bit (for comparisons).
    void SetPlainBodyObjects(bool plain);
    // For the wheel benchmark: off at first; on steps every wheel as it was stepped before its ray and slip
    // solve got cheaper, with the same results. TimeWheelStep adds each Step's wheel stage's wall time to
    // *seconds (null: untimed).
    void SetWheelStepBaseline(bool baseline);
    void TimeWheelStep(double* seconds);
    std::uint64_t StepCount() const;
    // Whether the body was awake when the last Step ended (false for bodies made since): a cheap test for
    // which poses that step changed.
    bool AwakeAfterStep(BodyId body) const;
    // How many bodies were awake when the last Step ended.
    std::size_t AwakeAfterStepCount() const;
    const std::vector<ContactEvent>& Events() const;
    const std::vector<ContactPoint>& Contacts() const;
    std::span<const ContactPoint> ContactsOf(const ContactEvent& e) const;

    // --- Bodies ------------------------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    // Also destroys its colliders and wheels; their pairs vanish without exit events.
    void DestroyBody(BodyId body);
    bool IsValidBody(BodyId body) const;
    BodyType GetBodyType(BodyId body) const;
    // Switches a non-static body between kinematic and dynamic.
    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;

    Vector3 GetPosition(BodyId body) const;
    Quaternion GetRotation(BodyId body) const;
    // Both at once, for a body that is awake; false, leaving them untouched, while it sleeps (its pose has
    // not changed) or for an unknown handle.
    bool GetAwakePose(BodyId body, Vector3& position, Quaternion& rotation) const;
    // What the last Step did to a body's pose, in one call: Asleep as AwakeAfterStep or GetAwakePose would
    // have it false (the pose is left untouched); otherwise the pose GetAwakePose gives, and Unchanged when
    // it is the very pose this call gave when the step before ended (a resting kinematic body), else Given.
    enum class StepPose : std::uint8_t { Asleep, Unchanged, Given };
    StepPose TakeStepPose(BodyId body, Vector3& position, Quaternion& rotation) const;
    // The ids of the bodies whose TakeStepPose after the last step may be Given, in no order (ids of bodies
    // destroyed since may be among them). Every other body gives Asleep, or Unchanged as it did after the
    // step before and every step since (a resting body nothing reached).
    std::span<const std::uint32_t> StepPoseCandidates() const;
    // Teleports: immediate, velocities kept.
    void SetPosition(BodyId body, const Vector3& p);
    void SetRotation(BodyId body, const Quaternion& q);
    // Reached during the next Step: a kinematic body sweeps there (pushing what it meets, with the matching
    // velocity); a dynamic body is placed there at the step's start.
    void MovePosition(BodyId body, const Vector3& p);
    void MoveRotation(BodyId body, const Quaternion& q);

    Vector3 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, const Vector3& v);
    Vector3 GetAngularVelocity(BodyId body) const;  // rad/s, world
    void SetAngularVelocity(BodyId body, const Vector3& w);
    Vector3 GetPointVelocity(BodyId body, const Vector3& worldPoint) const;

    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float GetDrag(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float GetAngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool use);
    RigidbodyConstraints GetConstraints(BodyId body) const;
    void SetConstraints(BodyId body, RigidbodyConstraints constraints);
    Interpolation GetInterpolation(BodyId body) const;
    void SetInterpolation(BodyId body, Interpolation i);
    float GetMaxAngularVelocity(BodyId body) const;
    void SetMaxAngularVelocity(BodyId body, float w);
    // Local centre of mass; derived from the solid colliders (by volume) until set.
    Vector3 GetCenterOfMass(BodyId body) const;
    void SetCenterOfMass(BodyId body, const Vector3& local);
    void ResetCenterOfMass(BodyId body);
    Vector3 GetWorldCenterOfMass(BodyId body) const;
    // Diagonal inertia in the body's axes; derived from the colliders until set.
    Vector3 GetInertiaTensor(BodyId body) const;
    void SetInertiaTensor(BodyId body, const Vector3& diagonal);
    void ResetInertiaTensor(BodyId body);
    int GetBodyLayer(BodyId body) const;
    void SetBodyLayer(BodyId body, int layer);
    std::uint64_t GetBodyUserData(BodyId body) const;
    void SetBodyUserData(BodyId body, std::uint64_t data);

    void AddForce(BodyId body, const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(BodyId body, const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(BodyId body, const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    void WakeUp(BodyId body);
    void Sleep(BodyId body);
    bool IsSleeping(BodyId body) const;

    // --- Colliders ---------------------------------------------------------------------------------------
    // On kNoBody the collider is world-static. Returns kInvalidId for an unknown body or an unusable mesh.
    ColliderId CreateCollider(BodyId body, const ColliderDesc& desc);
    void DestroyCollider(ColliderId collider);
    bool IsValidCollider(ColliderId collider) const;
    BodyId GetColliderBody(ColliderId collider) const;
    // A disabled collider leaves the world; its pairs end without exit events.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    // The collider's frame: relative to its body, or in the world for a collider on kNoBody.
    void SetColliderPose(ColliderId collider, const Vector3& position, const Quaternion& rotation);
    bool IsColliderEnabled(ColliderId collider) const;
    void SetColliderTrigger(ColliderId collider, bool trigger);
    bool IsColliderTrigger(ColliderId collider) const;
    void SetColliderLayer(ColliderId collider, int layer);
    int GetColliderLayer(ColliderId collider) const;
    void SetColliderMaterial(ColliderId collider, float friction, float bounciness);
    std::uint64_t GetColliderUserData(ColliderId collider) const;
    void SetColliderUserData(ColliderId collider, std::uint64_t data);
    // World AABB; empty (zero) while disabled.
    Bounds GetColliderBounds(ColliderId collider) const;
    // The collider's point nearest to p (p itself when inside); p when the collider is not in the world.
    Vector3 ClosestPoint(ColliderId collider, const Vector3& p) const;
    // Ray against one collider, whatever its layer and trigger flag.
    bool RaycastCollider(ColliderId collider, const Vector3& origin, const Vector3& direction, float maxDistance,
                         RayHit& hit) const;

    // --- Wheels ------------------------------------------------------------------------------------------
    // Only on kinematic or dynamic bodies.
    WheelId CreateWheel(BodyId body, const WheelDesc& desc);
    void DestroyWheel(WheelId wheel);
    bool IsValidWheel(WheelId wheel) const;
    WheelDesc GetWheelDesc(WheelId wheel) const;
    void SetWheelDesc(WheelId wheel, const WheelDesc& desc);
    void SetWheelEnabled(WheelId wheel, bool enabled);
    void SetMotorTorque(WheelId wheel, float torque);
    float GetMotorTorque(WheelId wheel) const;
    void SetBrakeTorque(WheelId wheel, float torque);
    float GetBrakeTorque(WheelId wheel) const;
    void SetSteerAngle(WheelId wheel, float degrees);
    float GetSteerAngle(WheelId wheel) const;
    float GetRpm(WheelId wheel) const;
    bool IsGrounded(WheelId wheel) const;
    float GetSprungMass(WheelId wheel) const;
    bool GetGroundHit(WheelId wheel, WheelGroundHit& hit) const;
    // Wheel centre (suspension as compressed now) and rotation (body, steer, then spin about the axle).
    void GetWorldPose(WheelId wheel, Vector3& position, Quaternion& rotation) const;

    // --- Queries -----------------------------------------------------------------------------------------
    bool Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit,
                 float maxDistance = kInfiniteDistance, std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<ColliderId> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

private:
    // Const through a const world: a getter reaches records only through the lookups that change nothing.
    std::experimental::propagate_const<std::unique_ptr<physics_detail::WorldState>> s_;
};

}  // namespace engine

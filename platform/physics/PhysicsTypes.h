#pragma once
// Plain values shared by the physics backend's callers: handles, descriptions, events and query hits.
// Engine conventions throughout (left-handed, +Y up, +Z forward, degrees for steer angles, SI units).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "physics/ContactPoint.h"
#include "physics/ForceMode.h"
#include "physics/JointSpring.h"
#include "physics/PhysicsId.h"
#include "physics/QueryTriggerInteraction.h"
#include "physics/RigidbodyConstraints.h"
#include "physics/RigidbodyInterpolation.h"
#include "physics/WheelFrictionCurve.h"

namespace engine {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
// What queries see when given no mask: everything but the "Ignore Raycast" layer.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

using Interpolation = RigidbodyInterpolation;

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Vector3 position;
    Quaternion rotation;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Interpolation interpolation = Interpolation::None;
    float maxAngularVelocity = 7.0f;  // rad/s
    Vector3 velocity;
    Vector3 angularVelocity;
    int layer = 0;
    std::uint64_t userData = 0;
};

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    // Pose of the collider's own frame relative to its body (world pose when created on kNoBody).
    Vector3 position;
    Quaternion rotation;
    // Shape centre in the collider's frame.
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};  // box
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule, end to end
    int direction = 1;               // capsule axis: 0 = X, 1 = Y, 2 = Z
    // Mesh: triangles as index triples into vertices. Non-static bodies always use the convex hull.
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    bool convex = false;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t userData = 0;
    float friction = 0.6f;    // combined with the other collider's by averaging
    float bounciness = 0.0f;  // likewise
};

struct WheelDesc {
    // Mount point in the body's frame: the wheel centre with the suspension fully compressed.
    Vector3 center;
    float radius = 0.5f;
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::DefaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::DefaultSideways();
    // <= 0: derived from the body's mass and centre of mass, shared among its wheels.
    float sprungMass = 0.0f;
    int layer = 0;
    bool enabled = true;
    std::uint64_t userData = 0;
};

struct WheelGroundHit {
    ColliderId collider = kInvalidId;
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;         // suspension force, N
    float forwardSlip = 0.0f;   // negative while driving, positive while braking
    float sidewaysSlip = 0.0f;  // positive when the contact slides towards sidewaysDir
};

enum class ContactEventType : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
};

// One per collider pair and step; colliderA < colliderB. Contact points live in PhysicsWorld::Contacts(), their
// normals pointing from collider B towards collider A.
struct ContactEvent {
    ContactEventType type = ContactEventType::TriggerEnter;
    ColliderId colliderA = kInvalidId;
    ColliderId colliderB = kInvalidId;
    BodyId bodyA = kNoBody;
    BodyId bodyB = kNoBody;
    Vector3 relativeVelocity;  // velocity of A minus velocity of B, before the step's contact response
    Vector3 impulse;           // total contact impulse on A over the step
    std::uint32_t firstContact = 0;
    std::uint32_t contactCount = 0;

    bool IsTrigger() const { return type <= ContactEventType::TriggerExit; }
};

struct RayHit {
    ColliderId collider = kInvalidId;
    BodyId body = kNoBody;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

}  // namespace engine

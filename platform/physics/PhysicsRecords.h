#pragma once
// The world's bookkeeping behind each handle, and how a Bullet collision object maps back to it.
//
// Layout in Bullet: a kinematic or dynamic body is one btRigidBody whose btCompoundShape holds its solid
// colliders (children in the centre-of-mass frame). Trigger colliders and every collider of a static body
// are collision objects of their own, moved along with their body. So a contact names either a body
// (plus the compound child index) or a collider directly.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/PhysicsTypes.h"
#include "physics/WheelModel.h"

namespace engine::physics_detail {

class CollisionFilter;
struct BodyRecord;
struct ColliderRecord;

// User pointer of every collision object the world owns.
struct ObjectTag {
    enum class Kind : std::uint8_t { Body, Collider };
    Kind kind = Kind::Collider;
    BodyRecord* body = nullptr;          // Collider kind: its body, or null for a world-static collider
    ColliderRecord* collider = nullptr;  // Collider kind only
};

struct ColliderRecord {
    ColliderId id = kInvalidId;
    BodyRecord* body = nullptr;
    const CollisionFilter* filter = nullptr;  // lets Bullet's shape-level callbacks reach the rules
    ColliderDesc desc;                        // vertices and indices dropped once the shape is built
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;  // user pointer: this record
    btTransform local = btTransform::getIdentity();  // shape frame in the body frame (world for no body)
    std::unique_ptr<btCollisionObject> object;        // standalone colliders only
    ObjectTag tag;
    bool inWorld = false;  // in the Bullet world, as its own object or as a compound child
    float volume = 0.0f;   // the body's mass is spread over its solid colliders by volume
    btVector3 unitInertia{0, 0, 0};

    // Triggers and colliders of static bodies or of no body are collision objects of their own.
    bool Standalone() const;
};

struct WheelRecord {
    WheelId id = kInvalidId;
    BodyRecord* body = nullptr;
    WheelModel model;
    ColliderId groundCollider = kInvalidId;
    float sprungMass = 0.0f;

    // The last step's input and the model's own inputs then; `settled` when that step left the model's state
    // as it found it, so that the same input again would change nothing.
    WheelStepInput lastInput;
    BodyRecord* lastGround = nullptr;
    float lastMotorTorque = 0.0f;
    float lastBrakeTorque = 0.0f;
    float lastSteerAngle = 0.0f;
    std::uint32_t lastDescRevision = 0;
    bool settled = false;

    explicit WheelRecord(const WheelDesc& d) : model(d) {}
};

struct BodyRecord {
    BodyId id = kInvalidId;
    BodyType type = BodyType::Dynamic;
    btTransform staticPose = btTransform::getIdentity();  // static bodies only
    std::unique_ptr<btCompoundShape> compound;            // non-static bodies
    std::unique_ptr<btRigidBody> rigid;
    ObjectTag tag;
    std::vector<ColliderRecord*> colliders;  // creation order
    std::vector<WheelRecord*> wheels;        // creation order
    std::uint32_t solidLayerBits = 0;        // layers of the compound's children
    std::uint32_t standaloneColliders = 0;   // in the world as collision objects of their own

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Interpolation interpolation = Interpolation::None;
    float maxAngularVelocity = 7.0f;
    int layer = 0;
    std::uint64_t userData = 0;

    bool comOverride = false;
    btVector3 com{0, 0, 0};  // body frame
    bool inertiaOverride = false;
    btVector3 inertia{1, 1, 1};  // diagonal, body frame, unlocked
    float dampingDt = -1.0f;     // step length the Bullet damping was last mapped for
    bool inactiveAtStepStart = false;  // asleep as Bullet's step began: its manifolds were left alone
    bool sprungDirty = true;

    // Wheels of a kinematic body whose last step changed nothing, with what that step saw: its pose and
    // velocities, the world's geometry epoch and the box around its suspension rays.
    bool wheelsSettled = false;
    btTransform settledPose = btTransform::getIdentity();
    btVector3 settledLinear{0, 0, 0};
    btVector3 settledAngular{0, 0, 0};
    btVector3 settledCom{0, 0, 0};  // world
    std::uint64_t settledEpoch = 0;
    btVector3 rayBoxMin{0, 0, 0};
    btVector3 rayBoxMax{0, 0, 0};
    // Where the wheel pass last saw this body, to tell which bodies moved between two passes.
    bool seen = false;
    btTransform seenPose = btTransform::getIdentity();
    int seenShapeRevision = 0;
    btVector3 seenBoxMin{0, 0, 0};
    btVector3 seenBoxMax{0, 0, 0};

    btVector3 force{0, 0, 0};  // world, about the centre of mass, applied over the next step
    btVector3 torque{0, 0, 0};
    btVector3 linearImpulse{0, 0, 0};
    btVector3 angularImpulse{0, 0, 0};  // world
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};

    // A kinematic body at rest: asleep in Bullet with its standalone objects, so that their pairs with what
    // does not move are skipped, while every reader sees it as awake. It rests only after a step that left its
    // pose, velocities and every manifold of its objects as the step before had: another step would find them
    // so again. restDt, restEpoch and restMaterialEpoch are what that step saw.
    bool resting = false;
    bool restEntriesOut = false;  // resting, with its broadphase entries out of Bullet's stage lists
    bool poseStill = false;  // this step began with the pose its kinematic velocities were last taken from
    bool restCandidate = false;
    bool restWheelsChecked = false;  // its wheels were found settled at its resting pose and velocities
    // Then: the count of its wheels' input writes that changed a bit, the world's gravity count, and
    // whether every wheel's ground was one that does not move.
    std::uint32_t wheelInputRevision = 0;
    std::uint32_t restWheelInputs = 0;
    std::uint64_t restGravity = 0;
    bool restGroundStill = false;
    float restDt = 0.0f;
    btTransform restWorld = btTransform::getIdentity();  // Bullet's transform of it as it came to rest
    btVector3 restCom{0, 0, 0};
    btVector3 restPosition{0, 0, 0};  // its pose as read from those, once
    btQuaternion restRotation = btQuaternion::getIdentity();
    // When the last step ended it was resting and read as restPosition and restRotation (its pose and centre
    // as it came to rest), so that a reader right after that step was handed those.
    bool restPoseRead = false;
    std::uint64_t restEpoch = 0;
    std::uint64_t restMaterialEpoch = 0;
    // Its manifolds as the last step left them (heads, then every point), to tell a step that changed none.
    struct ManifoldHead {
        const btPersistentManifold* manifold;
        const btCollisionObject* body0;
        const btCollisionObject* body1;
        int points;
    };
    // Walk bookkeeping (see WorldState::restWalk): in restWalk rather than awakeWalk; queued in restFlips;
    // marked for, or visited by, the coming or current step's walks; its awakeAfterStep entry kept.
    bool listedResting = false;
    bool restFlipQueued = false;
    bool restMarked = false;
    bool restVisit = false;
    bool restHeld = false;
    bool restShotValid = false;
    std::uint32_t restFailures = 0;   // tries in a row that found it changed or touched by a dynamic body
    std::uint64_t restRetryStep = 0;  // the step count from which it is a candidate again
    std::uint64_t restFailEpoch = 0;  // the geometry epoch of its last failed try
    std::vector<ManifoldHead> restHeads, restHeadsNow;
    std::vector<btManifoldPoint> restPoints, restPointsNow;

    bool IsStatic() const { return type == BodyType::Static; }
    bool IsDynamic() const { return type == BodyType::Dynamic; }

    // Body frame in the world (the rigid body itself sits at the centre of mass).
    btTransform Pose() const {
        if (!rigid) return staticPose;
        const btTransform& t = rigid->getWorldTransform();
        return btTransform(t.getRotation(), t.getOrigin() - t.getBasis() * com);
    }
};

inline bool ColliderRecord::Standalone() const { return !body || body->IsStatic() || desc.isTrigger; }

inline BodyType TypeOf(const BodyRecord* b) { return b ? b->type : BodyType::Static; }

inline const ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// The collider a shape was built for; null for shapes the world made for queries or Bullet's temporaries.
inline ColliderRecord* ColliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<ColliderRecord*>(s->getUserPointer()) : nullptr;
}

// The collider behind a contact on object o; childIndex is the compound child for body objects.
inline ColliderRecord* ResolveCollider(const btCollisionObject* o, int childIndex) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    if (tag->kind == ObjectTag::Kind::Collider) return tag->collider;
    const btCompoundShape* c = tag->body ? tag->body->compound.get() : nullptr;
    if (!c || childIndex < 0 || childIndex >= c->getNumChildShapes()) return nullptr;
    return ColliderOfShape(c->getChildShape(childIndex));
}

// The collider behind a collision wrapper seen inside Bullet's callbacks.
inline ColliderRecord* ResolveCollider(const btCollisionObjectWrapper* w) {
    if (!w) return nullptr;
    if (ColliderRecord* c = ColliderOfShape(w->getCollisionShape())) return c;
    const ObjectTag* tag = TagOf(w->getCollisionObject());
    return tag && tag->kind == ObjectTag::Kind::Collider ? tag->collider : nullptr;
}

}  // namespace engine::physics_detail

#pragma once
// What PhysicsWorld keeps behind its handles, and the steps its files share: the world itself, the records by
// handle, and the operations on bodies, colliders, wheels and mass properties that more than one file uses.
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "physics/CollisionFilter.h"
#include "physics/ContactTracker.h"
#include "physics/PhysicsRecords.h"
#include "physics/RecordTable.h"
#include "physics/SceneQuery.h"

namespace engine::physics_detail {

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;
inline constexpr btScalar kSleepLinear = 0.1f;   // m/s
inline constexpr btScalar kSleepAngular = 0.1f;  // rad/s
inline constexpr float kMinInertia = 1e-6f;
// WorldState::awakeAfterStep's entries.
inline constexpr std::uint8_t kAwake = 1;
inline constexpr std::uint8_t kAwakeUnchanged = 2;

struct WorldState;

// Told of every pair Bullet adds: something came near a resting body, which must look at it as it would awake.
struct RestWatch final : btOverlappingPairCallback {
    WorldState* s = nullptr;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*, btDispatcher*) override { return nullptr; }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

// Bullet's broadphase, with the entries of resting bodies out of its stage lists (see LeaveStageLists). An
// entry out of them has both links on `outOfLists`, so that Bullet's own unlinking of it (a box update, a
// removal) only writes there; a box update also tells its body that this entry is back in Bullet's hands.
struct RestingBroadphase final : btDbvtBroadphase {
    btDbvtProxy outOfLists{btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, 0, 0};
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};

struct WorldState {
    RestWatch restWatch;  // outlives the broadphase that calls it
    btSphereShape placeholder{0.01f};  // child of compounds without solid colliders: keeps their AABB sane
    CollisionFilter filter;
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config, filter};
    RestingBroadphase broadphase;
    BroadphasePairFilter pairFilter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SceneQuery query{world};
    ContactTracker tracker;
    btVector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = false;
    std::uint64_t steps = 0;
    RecordTable<BodyRecord, BodyId> bodies;
    RecordTable<ColliderRecord, ColliderId> colliders;
    RecordTable<WheelRecord, WheelId> wheels;

    // By body id: awake when the last step ended (kAwake, or kAwakeUnchanged for a resting body whose pose
    // reads as it did when the step before ended), so that callers skip sleeping bodies without a lookup;
    // awakeIds lists the set entries, which are all a step has to clear.
    std::vector<std::uint8_t> awakeAfterStep;
    std::vector<std::uint32_t> awakeIds;

    // Calls through the world's interface that reached a record, or made or changed something world-wide:
    // any of them may have woken, pushed or moved a body. The lookups below count themselves.
    mutable std::uint64_t touches = 0;
    // The last step began and ended with every body asleep, nothing asked of any and no velocity, and the
    // world has no wheels; `touches` stood at restTouches when it ended.
    bool atRest = false;
    std::uint64_t restTouches = 0;

    // Counts every change a ray could see that is not a non-static body moving: a collider added, removed or
    // posed, a layer or layer rule changed, a static body moved, a body destroyed or turned kinematic.
    std::uint64_t geometryEpoch = 0;
    // Boxes swept by the non-static bodies that moved since the last wheel pass (scratch of that pass).
    std::vector<std::pair<btVector3, btVector3>> movedBoxes;
    bool skipSettledWheels = true;
    bool plainBodyObjects = false;  // bodies made from now on: see PhysicsWorld::SetPlainBodyObjects
    // The wheel benchmark's baseline: wheels stepped as before their ray and slip solve got cheaper, with
    // the same results. When wheelStepSeconds is set, each wheel stage adds its wall time to it.
    bool wheelStepBaseline = false;
    double* wheelStepSeconds = nullptr;

    // Kinematic bodies at rest (see BodyRecord::resting), in no particular order. Their broadphase entries
    // leave Bullet's stage lists, where a step would only hand each its unchanged box again; with
    // refreshRestingEntries every step does that instead, as Bullet would for an awake body.
    bool restKinematic = true;
    bool refreshRestingEntries = false;
    std::vector<BodyRecord*> resting;
    std::vector<BodyRecord*> restCandidates;  // scratch of the post-step pass
    // Counts changes of a collider's friction or bounciness, which a contact takes up when it is found.
    std::uint64_t materialEpoch = 0;
    std::uint64_t gravityRevision = 0;  // counts changes of gravity's bits

    // The per-step walks visit the bodies not resting and the resting ones something could have changed; a
    // resting body nothing reached stands as the last step left it, and a walk would find that again.
    // awakeWalk and restWalk hold the rigid bodies not resting and resting, in body order, as of the last
    // SyncWalks; restFlips the bodies that started or stopped resting since.
    bool walkEveryBody = false;  // see PhysicsWorld::SetWalkEveryBody
    std::vector<BodyRecord*> awakeWalk, restWalk, restFlips;
    // Resting bodies every walk of this step visits as it always did (body order), and those marked for the
    // next step: reached through a handle, just come to rest, or not yet standing still to every reader.
    std::vector<BodyRecord*> restVisits, restMarked;
    // What the resting bodies were last checked against: every one not marked since holds under these.
    float restSeenDt = 0.0f;
    std::uint64_t restSeenEpoch = 0, restSeenMaterialEpoch = 0, restSeenGravity = 0;
    bool restSeenSkipWheels = true;
    bool restSeenValid = false;
    // Resting bodies whose awakeAfterStep entry (kAwakeUnchanged) is kept from step to step, not in awakeIds.
    std::size_t restHeldCount = 0;
    std::uint64_t movedBoxesStep = ~std::uint64_t{0};  // the step whose wheel pass last collected movedBoxes
    std::vector<BodyRecord*> wheelVisits;              // scratch of the wheel pass: resting bodies it steps
    // The resting bodies with wheels, in body order, each with the box around its suspension rays, packed for
    // the wheel pass's test against what moved; stale once the resting set or a resting body's wheels change.
    struct RestRays {
        BodyRecord* body;
        btVector3 lo, hi;
    };
    std::vector<RestRays> restRays;
    bool restRaysStale = true;
    std::uint64_t bodySetRevision = 0;  // counts bodies made and destroyed

    // A resting body reached through a handle by a call that may change it is visited by the next step's
    // walks, whatever the call did. Getters reach records through the const lookups, which mark nothing.
    void MarkResting(BodyRecord* b) {
        if (!b || !b->resting || b->restMarked) return;
        b->restMarked = true;
        restMarked.push_back(b);
    }
    const BodyRecord* Body(BodyId id) const {
        ++touches;
        return bodies.Find(id);
    }
    const ColliderRecord* Collider(ColliderId id) const {
        ++touches;
        return colliders.Find(id);
    }
    const WheelRecord* Wheel(WheelId id) const {
        ++touches;
        return wheels.Find(id);
    }
    BodyRecord* Body(BodyId id) {
        ++touches;
        BodyRecord* b = bodies.Find(id);
        MarkResting(b);
        return b;
    }
    ColliderRecord* Collider(ColliderId id) {
        ++touches;
        ColliderRecord* c = colliders.Find(id);
        if (c) MarkResting(c->body);
        return c;
    }
    WheelRecord* Wheel(WheelId id) {
        ++touches;
        WheelRecord* w = wheels.Find(id);
        if (w) MarkResting(w->body);
        return w;
    }
};

// Bit for bit (SameBits, beside the wheel model), inline: these run for every body and wheel each step.
inline bool SamePoseBits(const btTransform& a, const btTransform& b) {
    const btMatrix3x3& p = a.getBasis();
    const btMatrix3x3& q = b.getBasis();
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(p[0], q[0]) && SameBits(p[1], q[1]) &&
           SameBits(p[2], q[2]);
}

// A transform as stored, unused lanes included: a copy compares equal, anything written since may not.
inline bool SameStored(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline btTransform ComFrame(const BodyRecord& b) { return btTransform(btQuaternion::getIdentity(), b.com); }

inline btTransform ColliderWorld(const ColliderRecord& c) { return c.body ? c.body->Pose() * c.local : c.local; }

inline btVector3 WorldCom(const BodyRecord& b) {
    return b.rigid ? b.rigid->getCenterOfMassPosition() : b.staticPose.getOrigin();
}

// --- Pairs (PhysicsWorld.cpp) ------------------------------------------------------------------------------
void WakeNeighbours(WorldState& s, btCollisionObject* o);
void Reinsert(WorldState& s, btCollisionObject* o);
void RefreshPairs(WorldState& s, BodyRecord& b);
void RefreshPairs(WorldState& s, btCollisionObject* o);
void RefreshAllPairs(WorldState& s);

// --- Resting kinematic bodies (PhysicsWorld.cpp) ---------------------------------------------------------
// Back to what an awake kinematic body is, before anything could tell the difference.
void WakeResting(WorldState& s, BodyRecord& b);
// A resting body's pose reads as restPosition and restRotation: nothing has placed it, or moved its centre,
// since it came to rest.
inline bool RestPoseReads(const BodyRecord& b) {
    return SamePoseBits(b.rigid->getWorldTransform(), b.restWorld) && SameBits(b.com, b.restCom);
}
void WakeAllResting(WorldState& s);
// A body coming to rest takes its entries out of Bullet's stage lists, when nothing of what a step does to an
// unchanged entry there could tell: each lies in the moving set, inside its tree leaf, and is one that Bullet
// updates again every step once the body wakes. RejoinStageLists puts them back (waking, or the switch).
void LeaveStageLists(WorldState& s, BodyRecord& b);
void RejoinStageLists(WorldState& s, BodyRecord& b);
// Brings awakeWalk and restWalk up to date with who rests now.
void SyncWalks(WorldState& s);
// Takes a body about to be destroyed out of every walk list.
void ForgetWalks(WorldState& s, BodyRecord& b);
// Visits every body of awakeWalk and every resting body of the step's restVisits (both already in body
// order) as one list in body order.
template <class F>
void ForEachVisited(const std::vector<BodyRecord*>& awake, const std::vector<BodyRecord*>& visits, F&& f) {
    if (visits.empty()) {  // a world without resting bodies
        for (BodyRecord* b : awake) f(*b);
        return;
    }
    std::size_t i = 0, j = 0;
    while (i < awake.size() || j < visits.size()) {
        if (j == visits.size() || (i < awake.size() && awake[i]->id.value < visits[j]->id.value))
            f(*awake[i++]);
        else
            f(*visits[j++]);
    }
}
// After a step: lets the kinematic bodies that step left exactly as the one before come to rest.
void SettleKinematic(WorldState& s, float dt);

// --- Bodies (WorldBodies.cpp) ------------------------------------------------------------------------------
// Moves the body's standalone colliders (triggers, colliders of static bodies) to its pose.
void MoveStandalone(WorldState& s, BodyRecord& b);
void ApplyGravity(WorldState& s, BodyRecord& b);
void EnforceLocks(BodyRecord& b);
void ClampAngular(BodyRecord& b);
void SetPose(WorldState& s, BodyRecord& b, const btTransform& pose, bool teleport);
// Forces, impulses and Move* requests of the coming step; notes whether Bullet will find the body asleep.
// True when it found the body asleep with nothing asked of it, and so only noted that.
bool PreStep(WorldState& s, BodyRecord& b, float dt);
// A resting body's whole share of a step's start when nothing could make the step differ for it.
void KeepResting(WorldState& s, BodyRecord& b);
void PreStepAwake(WorldState& s, BodyRecord& b, float dt);

// --- Mass properties (WorldMassProperties.cpp) ---------------------------------------------------------------
btVector3 InertiaTimes(const BodyRecord& b, const btVector3& v);
void ApplyMassAndLocks(BodyRecord& b);
void UpdateMassProps(WorldState& s, BodyRecord& b);

// --- Colliders (WorldColliders.cpp) --------------------------------------------------------------------------
void RecomputeLayerBits(BodyRecord& b);
void Insert(WorldState& s, ColliderRecord& c);
void Remove(WorldState& s, ColliderRecord& c);

// --- Wheels (WorldWheels.cpp) --------------------------------------------------------------------------------
void ComputeSprungMasses(BodyRecord& b);
// Suspension rays and tyre forces of every wheel, applied before the step.
void StepWheels(WorldState& s, float dt);

}  // namespace engine::physics_detail

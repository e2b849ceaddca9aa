// PhysicsWorld: the world, its rules, the step, contact events and scene queries.

#include "physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "physics/BulletConvert.h"
#include "physics/WorldState.h"

namespace engine {

namespace {
// Zero with a plus sign, bit for bit: what a step leaves a sleeper with.
bool IsPlusZero(const btVector3& v) {
    return std::bit_cast<std::uint32_t>(v.x()) == 0 && std::bit_cast<std::uint32_t>(v.y()) == 0 &&
           std::bit_cast<std::uint32_t>(v.z()) == 0;
}
}  // namespace

namespace physics_detail {

namespace {
// The body an object belongs to: its own, or the one its standalone collider moves with.
BodyRecord* OwnerOf(const btCollisionObject* o) {
    const ObjectTag* tag = TagOf(o);
    return tag ? tag->body : nullptr;
}
BodyRecord* OwnerOf(const btBroadphaseProxy* p) {
    return p ? OwnerOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}
}  // namespace

// Takes an object out of the broadphase and puts it back: its pairs, manifolds included, are dropped and found
// afresh at once, and a body is woken to look at them. Bullet only looks for new pairs of objects that move, so
// a change of the collision rules between resting objects needs this; it also keeps manifolds from naming
// compound children by a stale index.
// Bodies resting against o lose their support or gain a new contact when o changes: they must not sleep on.
void WakeNeighbours(WorldState& s, btCollisionObject* o) {
    if (!o || !o->getBroadphaseHandle()) return;
    const btBroadphaseProxy* self = o->getBroadphaseHandle();
    btBroadphasePairArray& pairs = s.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphaseProxy* other = pairs[i].m_pProxy0 == self   ? pairs[i].m_pProxy1
                                         : pairs[i].m_pProxy1 == self ? pairs[i].m_pProxy0
                                                                      : nullptr;
        if (!other) continue;
        auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(other->m_clientObject));
        if (body && !body->isStaticOrKinematicObject()) body->activate(true);
    }
}

void Reinsert(WorldState& s, btCollisionObject* o) {
    if (!o || !o->getBroadphaseHandle()) return;
    // Its pairs are found afresh: a resting owner looks at them awake, its objects with it.
    if (BodyRecord* owner = OwnerOf(o)) WakeResting(s, *owner);
    WakeNeighbours(s, o);
    if (btRigidBody* r = btRigidBody::upcast(o)) {
        s.world.removeRigidBody(r);
        s.world.addRigidBody(r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        r->activate(true);  // a sleeping body would not look at its new pairs
        return;
    }
    const int state = o->getActivationState();
    s.world.removeCollisionObject(o);
    s.world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o->forceActivationState(state);
}

void RefreshPairs(WorldState& s, BodyRecord& b) {
    if (b.rigid) s.world.updateSingleAabb(b.rigid.get());
    Reinsert(s, b.rigid.get());
}

void RefreshPairs(WorldState& s, btCollisionObject* o) { Reinsert(s, o); }

// After a change of the layer matrix every object looks for its pairs again.
void RefreshAllPairs(WorldState& s) {
    std::vector<btCollisionObject*> all;
    const btCollisionObjectArray& objects = s.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) all.push_back(objects[i]);
    for (btCollisionObject* o : all) Reinsert(s, o);
}

// ---------------------------------------------------------------- resting kinematic bodies

namespace {

bool ById(const BodyRecord* a, const BodyRecord* b) { return a->id.value < b->id.value; }

void Unlist(std::vector<BodyRecord*>& list, BodyRecord* b) {
    const auto it = std::lower_bound(list.begin(), list.end(), b, ById);
    if (it != list.end() && *it == b) list.erase(it);
}

void QueueFlip(WorldState& s, BodyRecord& b) {
    if (b.restFlipQueued) return;
    b.restFlipQueued = true;
    s.restFlips.push_back(&b);
}

void SetRestState(BodyRecord& b, int state) {
    if (b.rigid && !b.IsDynamic()) b.rigid->forceActivationState(state);
    for (ColliderRecord* c : b.colliders)
        if (c->object && c->inWorld) c->object->forceActivationState(state);
}

void Rest(WorldState& s, BodyRecord& b, float dt) {
    b.resting = true;
    b.restShotValid = false;
    b.restFailures = 0;
    b.restWheelsChecked = false;
    b.restDt = dt;
    b.restWorld = b.rigid->getWorldTransform();
    b.restCom = b.com;
    b.restPosition = b.restWorld.getOrigin() - b.restWorld.getBasis() * b.com;
    b.restRotation = b.restWorld.getRotation();
    b.restPoseRead = true;
    if (b.id.value < s.awakeAfterStep.size() && s.awakeAfterStep[b.id.value] == kAwakeUnchanged)
        s.awakeAfterStep[b.id.value] = kAwake;  // a new rest pose: read it afresh
    b.restEpoch = s.geometryEpoch;
    b.restMaterialEpoch = s.materialEpoch;
    LeaveStageLists(s, b);
    SetRestState(b, ISLAND_SLEEPING);
    s.resting.push_back(&b);
    QueueFlip(s, b);
    s.MarkResting(&b);  // its first resting step is looked at whole
}

// The manifolds naming any object of a candidate, as heads and points.
void ShootManifolds(WorldState& s) {
    for (BodyRecord* b : s.restCandidates) {
        b->restHeadsNow.clear();
        b->restPointsNow.clear();
    }
    const int count = s.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
        BodyRecord* owners[2] = {OwnerOf(m->getBody0()), OwnerOf(m->getBody1())};
        for (int k = 0; k < 2; ++k) {
            BodyRecord* b = owners[k];
            if (!b || !b->restCandidate || (k == 1 && owners[0] == b)) continue;
            b->restHeadsNow.push_back({m, m->getBody0(), m->getBody1(), m->getNumContacts()});
            for (int j = 0; j < m->getNumContacts(); ++j) b->restPointsNow.push_back(m->getContactPoint(j));
        }
    }
}

bool Same(const btVector3& a, const btVector3& b) { return SameBits(a, b); }
bool Same(float a, float b) { return SameBits(a, b); }
bool Same(int a, int b) { return a == b; }

// Every field a step reads, bit for bit: not the padding between them, nor the age, which only counts itself.
bool SamePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
    return Same(a.m_localPointA, b.m_localPointA) && Same(a.m_localPointB, b.m_localPointB) &&
           Same(a.m_positionWorldOnB, b.m_positionWorldOnB) && Same(a.m_positionWorldOnA, b.m_positionWorldOnA) &&
           Same(a.m_normalWorldOnB, b.m_normalWorldOnB) && Same(a.m_distance1, b.m_distance1) &&
           Same(a.m_combinedFriction, b.m_combinedFriction) &&
           Same(a.m_combinedRollingFriction, b.m_combinedRollingFriction) &&
           Same(a.m_combinedSpinningFriction, b.m_combinedSpinningFriction) &&
           Same(a.m_combinedRestitution, b.m_combinedRestitution) && Same(a.m_partId0, b.m_partId0) &&
           Same(a.m_partId1, b.m_partId1) && Same(a.m_index0, b.m_index0) && Same(a.m_index1, b.m_index1) &&
           a.m_userPersistentData == b.m_userPersistentData && Same(a.m_contactPointFlags, b.m_contactPointFlags) &&
           Same(a.m_appliedImpulse, b.m_appliedImpulse) && Same(a.m_prevRHS, b.m_prevRHS) &&
           Same(a.m_appliedImpulseLateral1, b.m_appliedImpulseLateral1) &&
           Same(a.m_appliedImpulseLateral2, b.m_appliedImpulseLateral2) &&
           Same(a.m_contactMotion1, b.m_contactMotion1) && Same(a.m_contactMotion2, b.m_contactMotion2) &&
           Same(a.m_contactCFM, b.m_contactCFM) && Same(a.m_contactERP, b.m_contactERP) &&
           Same(a.m_frictionCFM, b.m_frictionCFM) && Same(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1) &&
           Same(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2);
}

bool SameShot(const BodyRecord& b) {
    if (b.restHeads.size() != b.restHeadsNow.size() || b.restPoints.size() != b.restPointsNow.size()) return false;
    for (std::size_t i = 0; i < b.restHeads.size(); ++i) {
        const BodyRecord::ManifoldHead& x = b.restHeads[i];
        const BodyRecord::ManifoldHead& y = b.restHeadsNow[i];
        if (x.manifold != y.manifold || x.body0 != y.body0 || x.body1 != y.body1 || x.points != y.points) return false;
    }
    for (std::size_t i = 0; i < b.restPoints.size(); ++i)
        if (!SamePoint(b.restPoints[i], b.restPointsNow[i])) return false;
    return true;
}

}  // namespace

btBroadphasePair* RestWatch::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    for (BodyRecord* owner : {OwnerOf(a), OwnerOf(b)})
        if (owner && owner->resting) WakeResting(*s, *owner);
    return nullptr;
}

void WakeResting(WorldState& s, BodyRecord& b) {
    if (!b.resting) return;
    b.resting = false;
    RejoinStageLists(s, b);
    b.restPoseRead = false;
    // Woken after the step's end (as it settles): whatever reads this step's poses reads it afresh.
    if (b.id.value < s.awakeAfterStep.size() && s.awakeAfterStep[b.id.value] == kAwakeUnchanged)
        s.awakeAfterStep[b.id.value] = kAwake;
    SetRestState(b, DISABLE_DEACTIVATION);
    const auto it = std::find(s.resting.begin(), s.resting.end(), &b);
    *it = s.resting.back();
    s.resting.pop_back();
    QueueFlip(s, b);
    // Its kept entry joins those the next step clears, as every awake body's is.
    if (b.restHeld) {
        b.restHeld = false;
        --s.restHeldCount;
        s.awakeIds.push_back(b.id.value);
    }
}

void SyncWalks(WorldState& s) {
    for (BodyRecord* b : s.restFlips) {
        b->restFlipQueued = false;
        if (b->resting == b->listedResting) continue;
        Unlist(b->listedResting ? s.restWalk : s.awakeWalk, b);
        std::vector<BodyRecord*>& to = b->resting ? s.restWalk : s.awakeWalk;
        to.insert(std::upper_bound(to.begin(), to.end(), b, ById), b);
        b->listedResting = b->resting;
        s.restRaysStale = true;
    }
    s.restFlips.clear();
}

void ForgetWalks(WorldState& s, BodyRecord& b) {
    SyncWalks(s);
    Unlist(b.listedResting ? s.restWalk : s.awakeWalk, &b);
    s.restRaysStale = true;
    std::erase(s.restMarked, &b);
    std::erase(s.restVisits, &b);
}

void WakeAllResting(WorldState& s) {
    while (!s.resting.empty()) WakeResting(s, *s.resting.back());
}

void SettleKinematic(WorldState& s, float dt) {
    std::vector<BodyRecord*>& candidates = s.restCandidates;
    if (candidates.empty()) return;
    for (BodyRecord* b : candidates) b->restCandidate = true;
    // An awake kinematic body wakes every dynamic body it touches, each step: while one is near, it stays awake.
    btBroadphasePairArray& pairs = s.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        BodyRecord* a = OwnerOf(pairs[i].m_pProxy0);
        BodyRecord* b = OwnerOf(pairs[i].m_pProxy1);
        if (a && b && a->restCandidate && b->IsDynamic()) a->restCandidate = false;
        if (a && b && b->restCandidate && a->IsDynamic()) b->restCandidate = false;
    }
    ShootManifolds(s);
    // A body that keeps failing is looked at less often, up to every 32 steps, or at once when something
    // around it is added, removed or placed anew: resting later only costs time, never a result.
    auto backOff = [&](BodyRecord& b) {
        b.restShotValid = false;
        b.restFailures = std::min<std::uint32_t>(b.restFailures + 1, 9);
        if (b.restFailures > 3) b.restRetryStep = s.steps + (std::uint64_t{1} << (b.restFailures - 4));
        b.restFailEpoch = s.geometryEpoch;
    };
    for (BodyRecord* b : candidates) {
        if (!b->restCandidate) {
            backOff(*b);
            continue;
        }
        b->restCandidate = false;
        if (b->restShotValid && SameShot(*b)) {
            Rest(s, *b, dt);
            continue;
        }
        if (b->restShotValid) {
            backOff(*b);
            continue;
        }
        b->restHeads.swap(b->restHeadsNow);
        b->restPoints.swap(b->restPointsNow);
        b->restShotValid = true;
    }
    candidates.clear();
}

}  // namespace physics_detail

using namespace physics_detail;

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<WorldState>()) {
    CollisionFilter::InstallBulletCallbacks();
    s_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&s_->pairFilter);
    s_->restWatch.s = s_.get();
    s_->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&s_->restWatch);
    s_->world.setGravity(s_->gravity);
    s_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects leave the world before their records go.
    s_->colliders.ForEach([this](ColliderRecord& c) {
        if (c.object && c.inWorld) s_->world.removeCollisionObject(c.object.get());
    });
    s_->bodies.ForEach([this](BodyRecord& b) {
        if (b.rigid) s_->world.removeRigidBody(b.rigid.get());
    });
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    ++s_->touches;
    if (!SameBits(s_->gravity, ToBt(g))) ++s_->gravityRevision;
    s_->gravity = ToBt(g);
    s_->world.setGravity(s_->gravity);
    s_->bodies.ForEach([this](BodyRecord& b) { ApplyGravity(*s_, b); });
}
Vector3 PhysicsWorld::Gravity() const { return FromBt(s_->gravity); }
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    ++s_->touches;
    if (s_->filter.layers.Collides(a, b) == collide) return;
    s_->filter.layers.Set(a, b, collide);
    ++s_->geometryEpoch;
    RefreshAllPairs(*s_);
}
bool PhysicsWorld::GetLayerCollision(int a, int b) const { return s_->filter.layers.Collides(a, b); }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { s_->queriesHitTriggers = hit; }
bool PhysicsWorld::QueriesHitTriggers() const { return s_->queriesHitTriggers; }

namespace {

// The resting bodies this step's walks visit as they always did: every one when what they were all last
// checked against (the step length, the epochs, gravity, the wheel skip) has changed since, else those
// marked. A resting body's own state changes only through a call that reaches it by its handle, or by waking.
void ChooseRestVisits(WorldState& s, float dt) {
    for (BodyRecord* b : s.restVisits) b->restVisit = false;
    s.restVisits.clear();
    const bool all = s.walkEveryBody || !s.restSeenValid || !SameBits(dt, s.restSeenDt) ||
                     s.geometryEpoch != s.restSeenEpoch || s.materialEpoch != s.restSeenMaterialEpoch ||
                     s.gravityRevision != s.restSeenGravity || s.skipSettledWheels != s.restSeenSkipWheels;
    auto visit = [&](BodyRecord* b) {
        if (!b->resting || b->restVisit) return;
        b->restVisit = true;
        s.restVisits.push_back(b);
        // Visited, its entry is set afresh at the step's end like an awake body's.
        if (b->restHeld) {
            b->restHeld = false;
            --s.restHeldCount;
            s.awakeIds.push_back(b->id.value);
        }
    };
    for (BodyRecord* b : s.restMarked) b->restMarked = false;
    if (all) {
        for (BodyRecord* b : s.restWalk) visit(b);
    } else {
        for (BodyRecord* b : s.restMarked) visit(b);
        std::sort(s.restVisits.begin(), s.restVisits.end(), ById);
    }
    s.restMarked.clear();
    s.restSeenValid = true;
    s.restSeenDt = dt;
    s.restSeenEpoch = s.geometryEpoch;
    s.restSeenMaterialEpoch = s.materialEpoch;
    s.restSeenGravity = s.gravityRevision;
    s.restSeenSkipWheels = s.skipSettledWheels;
}

// Clears the entries of the bodies the last step left awake, but keeps those of resting bodies this step
// does not visit: the kAwakeUnchanged it would set again.
void ClearAwakeAfterStep(WorldState& s) {
    if (s.resting.empty()) {  // none to keep
        for (std::uint32_t id : s.awakeIds) s.awakeAfterStep[id] = 0;
        s.awakeIds.clear();
        return;
    }
    for (std::uint32_t id : s.awakeIds) {
        BodyRecord* b = s.bodies.Find(BodyId{id});
        if (b && b->resting && !b->restVisit && !b->restHeld) {
            b->restHeld = true;
            ++s.restHeldCount;
            continue;
        }
        s.awakeAfterStep[id] = 0;
    }
    s.awakeIds.clear();
}

}  // namespace

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    WorldState& s = *s_;
    SyncWalks(s);
    ChooseRestVisits(s, dt);
    std::size_t activeAtStart = 0;
    // At rest and untouched since: each body would only note again that it sleeps with a velocity of +0, as it
    // did when the rest began; a step leaves a sleeper's zero velocity as it is.
    bool restingStart = s.atRest && s.touches == s.restTouches;
    if (!restingStart) {
        restingStart = s.wheels.Empty();
        // Every body, in body order: a resting one nothing reached only keeps its broadphase entries.
        ForEachVisited(s.awakeWalk, s.restWalk, [&](BodyRecord& b) {
            bool asleep = false;
            if (b.resting && !b.restVisit)
                KeepResting(s, b);
            else
                asleep = PreStep(s, b, dt);
            activeAtStart += !b.inactiveAtStepStart;
            restingStart = restingStart && asleep && IsPlusZero(b.preStepVelocity);
        });
    }
    StepWheels(s, dt);
    s.world.stepSimulation(dt, 0, dt);
    SyncWalks(s);
    ClearAwakeAfterStep(s);
    s.awakeAfterStep.resize(s.bodies.NextId().value, 0);
    for (BodyRecord* rb : s.awakeWalk) {
        BodyRecord& b = *rb;
        // A sleeping body's velocities are zero: nothing to clamp, lock or move.
        if (b.rigid->getActivationState() == ISLAND_SLEEPING) continue;
        s.awakeAfterStep[b.id.value] = kAwake;
        s.awakeIds.push_back(b.id.value);
        ClampAngular(b);
        EnforceLocks(b);
        MoveStandalone(s, b);
        const bool candidate = s.restKinematic && b.type == BodyType::Kinematic && b.poseStill &&
                               (s.steps >= b.restRetryStep || b.restFailEpoch != s.geometryEpoch) &&
                               b.rigid->getActivationState() == DISABLE_DEACTIVATION &&
                               (b.wheels.empty() || (s.skipSettledWheels && b.wheelsSettled));
        if (candidate)
            s.restCandidates.push_back(&b);
        else
            b.restShotValid = false;
        if (!b.poseStill) b.restFailures = 0;  // a body on the move starts afresh when it stops
    }
    // Resting: awake to every reader, and left where it is. Only the visited ones can read otherwise than
    // they did when the step before ended.
    for (BodyRecord* rb : s.restVisits) {
        BodyRecord& b = *rb;
        if (!b.resting) continue;
        // Read as it came to rest now, and so at the last step's end: a reader gets what it got then.
        const bool read = RestPoseReads(b);
        s.awakeAfterStep[b.id.value] = read && b.restPoseRead ? kAwakeUnchanged : kAwake;
        b.restPoseRead = read;
        s.awakeIds.push_back(b.id.value);
        // Until it reads unchanged, the next step looks at it again.
        if (s.awakeAfterStep[b.id.value] != kAwakeUnchanged) s.MarkResting(&b);
    }
    const std::size_t awake = s.awakeIds.size() + s.restHeldCount;
    s.tracker.Update(s.dispatcher, s.filter, activeAtStart == 0 && awake == 0);
    SettleKinematic(s, dt);
    s.atRest = restingStart && s.awakeIds.size() + s.restHeldCount == 0;
    s.restTouches = s.touches;
    ++s.steps;
}

std::size_t PhysicsWorld::RestingCount() const { return s_->resting.size(); }
std::uint64_t PhysicsWorld::StepCount() const { return s_->steps; }
void PhysicsWorld::SetSkipSettledWheels(bool skip) { s_->skipSettledWheels = skip; }
void PhysicsWorld::SetRestKinematicBodies(bool rest) {
    s_->restKinematic = rest;
    if (!rest) WakeAllResting(*s_);
}
bool PhysicsWorld::AwakeAfterStep(BodyId body) const {
    return body.value < s_->awakeAfterStep.size() && s_->awakeAfterStep[body.value];
}
std::size_t PhysicsWorld::AwakeAfterStepCount() const { return s_->awakeIds.size() + s_->restHeldCount; }
std::span<const std::uint32_t> PhysicsWorld::StepPoseCandidates() const { return s_->awakeIds; }
void PhysicsWorld::SetWalkEveryBody(bool every) { s_->walkEveryBody = every; }
bool PhysicsWorld::WalksEveryBody() const { return s_->walkEveryBody; }
std::uint64_t PhysicsWorld::BodySetRevision() const { return s_->bodySetRevision; }
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return s_->tracker.Events(); }
const std::vector<ContactPoint>& PhysicsWorld::Contacts() const { return s_->tracker.Contacts(); }
std::span<const ContactPoint> PhysicsWorld::ContactsOf(const ContactEvent& e) const {
    const auto& all = s_->tracker.Contacts();
    if (e.firstContact >= all.size() || e.contactCount == 0) return {};
    return std::span<const ContactPoint>(all.data() + e.firstContact,
                                         std::min<std::size_t>(e.contactCount, all.size() - e.firstContact));
}

// ---------------------------------------------------------------- queries

namespace {
bool HitsTriggers(const WorldState& s, QueryTriggerInteraction t) {
    return t == QueryTriggerInteraction::Collide || (t == QueryTriggerInteraction::UseGlobal && s.queriesHitTriggers);
}
RayHit ToHit(const QueryHit& h) {
    RayHit r;
    r.collider = h.collider->id;
    r.body = h.collider->body ? h.collider->body->id : kNoBody;
    r.point = FromBt(h.point);
    r.normal = FromBt(h.normal);
    r.distance = h.distance;
    return r;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    const btVector3 dir = ToBt(direction);
    if (!(maxDistance > 0.0f) || dir.length2() < btScalar(1e-12)) return false;
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = HitsTriggers(*s_, triggers);
    QueryHit h;
    if (!s_->query.RayClosest(ToBt(origin), dir.normalized(), maxDistance, filter, h)) return false;
    hit = ToHit(h);
    return true;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                             std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    std::vector<RayHit> out;
    const btVector3 dir = ToBt(direction);
    if (!(maxDistance > 0.0f) || dir.length2() < btScalar(1e-12)) return out;
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = HitsTriggers(*s_, triggers);
    std::vector<QueryHit> hits;
    s_->query.RayAll(ToBt(origin), dir.normalized(), maxDistance, filter, hits);
    for (const QueryHit& h : hits) out.push_back(ToHit(h));
    return out;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) const {
    std::vector<ColliderId> out;
    if (!(radius >= 0.0f)) return out;
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = HitsTriggers(*s_, triggers);
    std::vector<ColliderRecord*> found;
    s_->query.OverlapSphere(ToBt(center), radius, filter, found);
    for (const ColliderRecord* c : found) out.push_back(c->id);
    return out;
}

}  // namespace engine

// PhysicsWorld: rigid bodies, their poses, velocities, forces and the per-step work on them.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/BodyObjects.h"
#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/WorldState.h"

namespace engine {

namespace physics_detail {

void MoveStandalone(WorldState& s, BodyRecord& b) {
    if (b.standaloneColliders == 0) return;
    const btTransform pose = b.Pose();
    for (ColliderRecord* c : b.colliders) {
        if (!c->object || !c->inWorld) continue;
        c->object->setWorldTransform(pose * c->local);
        c->object->setInterpolationWorldTransform(pose * c->local);
        s.world.updateSingleAabb(c->object.get());
    }
}

void ApplyGravity(WorldState& s, BodyRecord& b) {
    if (!b.rigid) return;
    b.rigid->setGravity(b.useGravity && b.IsDynamic() ? s.gravity : btVector3(0, 0, 0));
}

// Removes velocity along locked axes: world axes for position, the body's own axes for rotation.
void EnforceLocks(BodyRecord& b) {
    if (!b.rigid || !b.IsDynamic() || b.constraints == RigidbodyConstraints::None) return;
    btRigidBody& r = *b.rigid;
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    if (HasFlag(b.constraints, RigidbodyConstraints::FreezeRotation)) {
        const btMatrix3x3& basis = r.getWorldTransform().getBasis();
        btVector3 local = r.getAngularVelocity() * basis;
        if (HasFlag(b.constraints, RigidbodyConstraints::FreezeRotationX)) local.setX(0);
        if (HasFlag(b.constraints, RigidbodyConstraints::FreezeRotationY)) local.setY(0);
        if (HasFlag(b.constraints, RigidbodyConstraints::FreezeRotationZ)) local.setZ(0);
        r.setAngularVelocity(basis * local);
    }
}

void ClampAngular(BodyRecord& b) {
    if (!b.rigid || !b.IsDynamic()) return;
    const btVector3 w = b.rigid->getAngularVelocity();
    const btScalar len2 = w.length2();
    // Well below the limit squared, the rounded root is below the limit too: no root to take. The margin
    // (in double, so the square neither rounds nor overflows) is far above a float root's half an ulp.
    const double max = b.maxAngularVelocity;
    if (max >= 0 && static_cast<double>(len2) < max * max * (1.0 - 1e-6)) return;
    const btScalar len = btSqrt(len2);
    if (len > b.maxAngularVelocity && len > 0) b.rigid->setAngularVelocity(w * (std::max(b.maxAngularVelocity, 0.0f) / len));
}

// Pose of the body frame; teleport also resets the kinematic sweep so no velocity comes of it.
void SetPose(WorldState& s, BodyRecord& b, const btTransform& pose, bool teleport) {
    if (!b.rigid) {
        ++s.geometryEpoch;
        b.staticPose = pose;
        MoveStandalone(s, b);
        return;
    }
    const btTransform t = pose * ComFrame(b);
    b.rigid->setWorldTransform(t);
    if (teleport) b.rigid->setInterpolationWorldTransform(t);
    b.rigid->activate(true);
    s.world.updateSingleAabb(b.rigid.get());
    MoveStandalone(s, b);
}

namespace {
// Bullet's damping multiplies by (1 - d)^dt each step; ours takes (1 - drag * dt), clamped at 0.
btScalar BulletDamping(float drag, float dt) {
    const double factor = std::max(0.0, 1.0 - static_cast<double>(std::max(drag, 0.0f)) * dt);
    return static_cast<btScalar>(1.0 - std::pow(factor, 1.0 / dt));
}
}  // namespace

namespace {
// What Bullet's box update does for an awake body whose box is unchanged: it keeps the body's broadphase
// entry among the moving ones, as the broadphase's tree, and so the order it finds pairs in, depend on it.
void KeepBroadphaseEntry(WorldState& s, btCollisionObject* o) {
    btBroadphaseProxy* h = o ? o->getBroadphaseHandle() : nullptr;
    if (!h) return;
    const btVector3 lo = h->m_aabbMin, hi = h->m_aabbMax;
    s.broadphase.setAabb(h, lo, hi, &s.dispatcher);
}

// The body's objects in the broadphase: its rigid body and its standalone colliders.
template <class F>
void EachEntry(BodyRecord& b, F&& f) {
    if (b.rigid) f(*b.rigid);
    for (ColliderRecord* c : b.colliders)
        if (c->object && c->inWorld) f(*c->object);
}

btDbvtProxy* EntryOf(btCollisionObject& o) { return static_cast<btDbvtProxy*>(o.getBroadphaseHandle()); }

void KeepBroadphaseEntries(WorldState& s, BodyRecord& b) {
    EachEntry(b, [&](btCollisionObject& o) { KeepBroadphaseEntry(s, &o); });
}

// Bullet's update of this entry with its own box would do nothing but move it to the head of the current
// stage list: the entry is in the moving set and in a stage list, its leaf holds that box (so the tree stays
// and no pair is looked for), and its object is awake for good, so that Bullet's box pass updates it in every
// step once the body wakes, before a step could move the list it then joins to the fixed set.
bool OnlyRelinkedByUpdate(const RestingBroadphase& bp, btCollisionObject& o) {
    const btDbvtProxy* p = EntryOf(o);
    if (!p || p->stage == btDbvtBroadphase::STAGECOUNT || p->links[0] == &bp.outOfLists) return false;
    if (o.getActivationState() != DISABLE_DEACTIVATION) return false;
    const btDbvtVolume box = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
    return p->leaf->volume.Contain(box) && Intersect(p->leaf->volume, box);
}
}  // namespace

// Out of the stage lists, no step moves the resting entries to the fixed set, as none would while each step
// updated them: so the trees, the fixed set's order and the order of every other entry in the lists stay
// those of a world that updates them.
void LeaveStageLists(WorldState& s, BodyRecord& b) {
    b.restEntriesOut = false;
    if (s.refreshRestingEntries) return;
    RestingBroadphase& bp = s.broadphase;
    bool quiet = true;
    EachEntry(b, [&](btCollisionObject& o) { quiet = quiet && OnlyRelinkedByUpdate(bp, o); });
    if (!quiet) return;
    EachEntry(b, [&](btCollisionObject& o) {
        btDbvtProxy* p = EntryOf(o);
        btDbvtProxy*& root = bp.m_stageRoots[p->stage];
        if (p->links[0])
            p->links[0]->links[1] = p->links[1];
        else
            root = p->links[1];
        if (p->links[1]) p->links[1]->links[0] = p->links[0];
        p->links[0] = p->links[1] = &bp.outOfLists;
    });
    b.restEntriesOut = true;
}

// Back at the head of the current list, as if updated now: Bullet updates it again before any step moves that
// list (it is awake), and where it stood until then decides nothing.
void RejoinStageLists(WorldState& s, BodyRecord& b) {
    b.restEntriesOut = false;
    RestingBroadphase& bp = s.broadphase;
    EachEntry(b, [&](btCollisionObject& o) {
        btDbvtProxy* p = EntryOf(o);
        if (!p || p->links[0] != &bp.outOfLists) return;
        btDbvtProxy*& root = bp.m_stageRoots[bp.m_stageCurrent];
        p->stage = bp.m_stageCurrent;
        p->links[0] = nullptr;
        p->links[1] = root;
        if (root) root->links[0] = p;
        root = p;
    });
}

void KeepResting(WorldState& s, BodyRecord& b) {
    if (!b.restEntriesOut) KeepBroadphaseEntries(s, b);
    b.inactiveAtStepStart = false;
    b.poseStill = true;
}

bool PreStep(WorldState& s, BodyRecord& b, float dt) {
    btRigidBody& r = *b.rigid;
    if (b.resting) {
        // Bullet would take the same velocities from the same pose over the same step, and find every pair
        // as it left it, unless something was asked of the body, placed it anew (its mass properties keep
        // the pose but may write it back in other bits) or changed around it.
        if (!b.hasMovePosition && !b.hasMoveRotation && r.getActivationState() == ISLAND_SLEEPING &&
            SameBits(b.restDt, dt) && b.restEpoch == s.geometryEpoch && b.restMaterialEpoch == s.materialEpoch &&
            SameStored(r.getWorldTransform(), b.restWorld) && SameStored(r.getInterpolationWorldTransform(), b.restWorld)) {
            KeepResting(s, b);
            return false;
        }
        WakeResting(s, b);
    }
    // Asleep with nothing asked of it (a force would have woken it): its velocity is zero and Bullet leaves it
    // alone, so there is nothing to hand over. Damping is mapped again on its first awake step.
    if (r.getActivationState() == ISLAND_SLEEPING && !b.hasMovePosition && !b.hasMoveRotation) {
        b.preStepVelocity = r.getLinearVelocity();
        b.inactiveAtStepStart = true;
        return true;
    }
    PreStepAwake(s, b, dt);
    b.inactiveAtStepStart = !r.isActive();
    b.poseStill = !b.IsDynamic() && SamePoseBits(r.getInterpolationWorldTransform(), r.getWorldTransform());
    return false;
}

void RestingBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    // Bullet takes an entry out of the stage lists back itself (a body's box placed anew while it rests): its
    // body's entries are updated each step from now on, as they would be in the lists.
    if (static_cast<btDbvtProxy*>(proxy)->links[0] == &outOfLists) {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (tag && tag->body) tag->body->restEntriesOut = false;
    }
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void PreStepAwake(WorldState& s, BodyRecord& b, float dt) {
    btRigidBody& r = *b.rigid;
    if (b.dampingDt != dt) {
        r.setDamping(BulletDamping(b.drag, dt), BulletDamping(b.angularDrag, dt));
        b.dampingDt = dt;
    }
    b.preStepVelocity = b.IsDynamic() ? r.getLinearVelocity() : btVector3(0, 0, 0);
    if (b.hasMovePosition || b.hasMoveRotation) {
        btTransform target = b.Pose();
        if (b.hasMovePosition) target.setOrigin(b.movePosition);
        if (b.hasMoveRotation) target.setRotation(b.moveRotation);
        b.hasMovePosition = b.hasMoveRotation = false;
        if (b.IsDynamic()) {
            SetPose(s, b, target, true);
        } else {
            // Bullet derives the kinematic body's velocity from this move when the step begins.
            const btTransform t = target * ComFrame(b);
            b.preStepVelocity = (t.getOrigin() - r.getInterpolationWorldTransform().getOrigin()) / dt;
            r.setWorldTransform(t);
            s.world.updateSingleAabb(&r);
            MoveStandalone(s, b);
        }
    }
    if (!b.IsDynamic()) {
        b.force = b.torque = b.linearImpulse = b.angularImpulse = btVector3(0, 0, 0);
        return;
    }
    const btVector3 zero(0, 0, 0);
    if (b.force != zero || b.torque != zero || b.linearImpulse != zero || b.angularImpulse != zero) {
        r.activate(true);
        r.applyCentralImpulse(b.linearImpulse);
        r.applyTorqueImpulse(b.angularImpulse);
        r.applyCentralForce(b.force);
        r.applyTorque(b.torque);
        b.force = b.torque = b.linearImpulse = b.angularImpulse = zero;
    }
    EnforceLocks(b);
    b.preStepVelocity = r.getLinearVelocity();
}

}  // namespace physics_detail

using namespace physics_detail;

// ---------------------------------------------------------------- bodies

void PhysicsWorld::SetRefreshRestingEntries(bool refresh) {
    s_->refreshRestingEntries = refresh;
    if (refresh)
        for (BodyRecord* b : s_->resting) RejoinStageLists(*s_, *b);
}
const btDbvtBroadphase& PhysicsWorld::Broadphase() const { return s_->broadphase; }

BodyId PhysicsWorld::CreateBody(const BodyDesc& d) {
    WorldState& s = *s_;
    ++s.touches;
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.id = s.bodies.NextId();
    b.type = d.type;
    b.mass = d.mass > 0.0f ? d.mass : 1.0f;
    b.drag = d.drag;
    b.angularDrag = d.angularDrag;
    b.useGravity = d.useGravity;
    b.constraints = d.constraints & RigidbodyConstraints::FreezeAll;
    b.interpolation = d.interpolation;
    b.maxAngularVelocity = d.maxAngularVelocity;
    b.layer = d.layer;
    b.userData = d.userData;
    b.tag.kind = ObjectTag::Kind::Body;
    b.tag.body = &b;
    const btTransform pose = ToBt(d.position, d.rotation);
    if (b.IsStatic()) {
        b.staticPose = pose;
    } else {
        b.compound = MakeBodyShape(s.plainBodyObjects);
        b.compound->addChildShape(btTransform::getIdentity(), &s.placeholder);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(), btVector3(1, 1, 1));
        b.rigid = MakeRigidBody(info, s.plainBodyObjects);
        btRigidBody& r = *b.rigid;
        r.setUserPointer(&b.tag);
        r.setWorldTransform(pose);
        r.setInterpolationWorldTransform(pose);
        // No gyroscopic term: a lock about the body's own axis relies on nothing turning it there.
        r.setFlags((r.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) | BT_DISABLE_WORLD_GRAVITY);
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        r.setSleepingThresholds(kSleepLinear, kSleepAngular);
        UpdateMassProps(s, b);
        s.world.addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!b.IsDynamic()) r.forceActivationState(DISABLE_DEACTIVATION);
        ApplyGravity(s, b);
        if (b.IsDynamic()) {
            r.setLinearVelocity(ToBt(d.velocity));
            r.setAngularVelocity(ToBt(d.angularVelocity));
            EnforceLocks(b);
        }
    }
    const BodyId id = b.id;
    s.bodies.Add(std::move(rec));
    ++s.bodySetRevision;
    if (b.rigid) s.awakeWalk.push_back(&b);  // the newest id: body order holds
    return id;
}

void PhysicsWorld::DestroyBody(BodyId body) {
    WorldState& s = *s_;
    BodyRecord* b = s.Body(body);
    if (!b) return;
    WakeResting(s, *b);
    ForgetWalks(s, *b);
    ++s.bodySetRevision;
    ++s.geometryEpoch;
    if (b->rigid) {
        WakeNeighbours(s, b->rigid.get());
        s.world.removeRigidBody(b->rigid.get());
    }
    for (WheelRecord* w : std::vector<WheelRecord*>(b->wheels)) s.wheels.Erase(w->id);
    b->wheels.clear();
    for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders)) {
        s.tracker.Forget(c);
        if (c->object && c->inWorld) s.world.removeCollisionObject(c->object.get());
        c->inWorld = false;
        s.colliders.Erase(c->id);
    }
    b->colliders.clear();
    s.bodies.Erase(body);
}

bool PhysicsWorld::IsValidBody(BodyId body) const { return s_->Body(body) != nullptr; }
BodyType PhysicsWorld::GetBodyType(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic) {
    WorldState& s = *s_;
    BodyRecord* b = s.Body(body);
    if (!b || b->IsStatic() || (b->type == BodyType::Kinematic) == kinematic) return;
    WakeResting(s, *b);
    ++s.geometryEpoch;
    btRigidBody& r = *b->rigid;
    s.world.removeRigidBody(&r);
    b->type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    r.setCollisionFlags(kinematic ? r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT
                                  : r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                              btCollisionObject::CF_STATIC_OBJECT));
    ApplyMassAndLocks(*b);
    r.setInterpolationWorldTransform(r.getWorldTransform());
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    s.world.addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    r.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    r.setDeactivationTime(0);
    ApplyGravity(s, *b);
}

bool PhysicsWorld::IsKinematic(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b && b->type == BodyType::Kinematic;
}

Vector3 PhysicsWorld::GetPosition(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? FromBt(b->Pose().getOrigin()) : Vector3{};
}
Quaternion PhysicsWorld::GetRotation(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    if (!b) return Quaternion::identity();
    return FromBt(b->rigid ? b->rigid->getWorldTransform().getRotation() : b->staticPose.getRotation());
}
namespace {
enum class AwakePose { None, Rest, Live };
// An awake body's pose: read once as it came to rest, while nothing has placed it anew since, else its
// body frame's now; none for a missing, static or sleeping body.
AwakePose ReadAwakePose(const BodyRecord* b, Vector3& position, Quaternion& rotation) {
    if (!b || !b->rigid) return AwakePose::None;
    if (b->resting && RestPoseReads(*b)) {
        position = FromBt(b->restPosition);
        rotation = FromBt(b->restRotation);
        return AwakePose::Rest;
    }
    if (b->rigid->getActivationState() == ISLAND_SLEEPING && !b->resting) return AwakePose::None;
    const btTransform& t = b->rigid->getWorldTransform();
    position = FromBt(t.getOrigin() - t.getBasis() * b->com);
    rotation = FromBt(t.getRotation());
    return AwakePose::Live;
}
}  // namespace

bool PhysicsWorld::GetAwakePose(BodyId body, Vector3& position, Quaternion& rotation) const {
    return ReadAwakePose(s_->Body(body), position, rotation) != AwakePose::None;
}
PhysicsWorld::StepPose PhysicsWorld::TakeStepPose(BodyId body, Vector3& position, Quaternion& rotation) const {
    const std::uint8_t after = body.value < s_->awakeAfterStep.size() ? s_->awakeAfterStep[body.value] : 0;
    if (after == 0) return StepPose::Asleep;
    const AwakePose read = ReadAwakePose(s_->Body(body), position, rotation);
    if (read == AwakePose::None) return StepPose::Asleep;
    return read == AwakePose::Rest && after == kAwakeUnchanged ? StepPose::Unchanged : StepPose::Given;
}
void PhysicsWorld::SetPosition(BodyId body, const Vector3& p) {
    BodyRecord* b = s_->Body(body);
    if (!b) return;
    btTransform pose = b->Pose();
    pose.setOrigin(ToBt(p));
    SetPose(*s_, *b, pose, true);
}
void PhysicsWorld::SetRotation(BodyId body, const Quaternion& q) {
    BodyRecord* b = s_->Body(body);
    if (!b) return;
    btTransform pose = b->Pose();
    pose.setRotation(ToBt(q));
    SetPose(*s_, *b, pose, true);
}
void PhysicsWorld::MovePosition(BodyId body, const Vector3& p) {
    BodyRecord* b = s_->Body(body);
    if (!b || b->IsStatic()) return;
    b->hasMovePosition = true;
    b->movePosition = ToBt(p);
}
void PhysicsWorld::MoveRotation(BodyId body, const Quaternion& q) {
    BodyRecord* b = s_->Body(body);
    if (!b || b->IsStatic()) return;
    b->hasMoveRotation = true;
    b->moveRotation = ToBt(q);
}

Vector3 PhysicsWorld::GetVelocity(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b && b->rigid ? FromBt(b->rigid->getLinearVelocity()) : Vector3{};
}
void PhysicsWorld::SetVelocity(BodyId body, const Vector3& v) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    b->rigid->setLinearVelocity(ToBt(v) * b->rigid->getLinearFactor());
    if (v != Vector3::zero()) b->rigid->activate(true);
}
Vector3 PhysicsWorld::GetAngularVelocity(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b && b->rigid ? FromBt(b->rigid->getAngularVelocity()) : Vector3{};
}
void PhysicsWorld::SetAngularVelocity(BodyId body, const Vector3& w) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    b->rigid->setAngularVelocity(ToBt(w));
    EnforceLocks(*b);
    ClampAngular(*b);
    if (w != Vector3::zero()) b->rigid->activate(true);
}
Vector3 PhysicsWorld::GetPointVelocity(BodyId body, const Vector3& p) const {
    const BodyRecord* b = s_->Body(body);
    if (!b || !b->rigid) return {};
    return FromBt(b->rigid->getVelocityInLocalPoint(ToBt(p) - b->rigid->getCenterOfMassPosition()));
}

float PhysicsWorld::GetDrag(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->drag : 0.0f;
}
void PhysicsWorld::SetDrag(BodyId body, float drag) {
    if (BodyRecord* b = s_->Body(body)) b->drag = drag, b->dampingDt = -1.0f;
}
float PhysicsWorld::GetAngularDrag(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->angularDrag : 0.0f;
}
void PhysicsWorld::SetAngularDrag(BodyId body, float drag) {
    if (BodyRecord* b = s_->Body(body)) b->angularDrag = drag, b->dampingDt = -1.0f;
}
bool PhysicsWorld::GetUseGravity(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b && b->useGravity;
}
void PhysicsWorld::SetUseGravity(BodyId body, bool use) {
    BodyRecord* b = s_->Body(body);
    if (!b) return;
    if (b->useGravity != use) ++b->wheelInputRevision;
    b->useGravity = use;
    ApplyGravity(*s_, *b);
    if (b->rigid && use) b->rigid->activate(true);
}
RigidbodyConstraints PhysicsWorld::GetConstraints(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->constraints : RigidbodyConstraints::None;
}
void PhysicsWorld::SetConstraints(BodyId body, RigidbodyConstraints constraints) {
    BodyRecord* b = s_->Body(body);
    if (!b || b->constraints == (constraints & RigidbodyConstraints::FreezeAll)) return;
    b->constraints = constraints & RigidbodyConstraints::FreezeAll;
    if (!b->rigid) return;
    ApplyMassAndLocks(*b);
    EnforceLocks(*b);
}
Interpolation PhysicsWorld::GetInterpolation(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->interpolation : Interpolation::None;
}
void PhysicsWorld::SetInterpolation(BodyId body, Interpolation i) {
    if (BodyRecord* b = s_->Body(body)) b->interpolation = i;
}
float PhysicsWorld::GetMaxAngularVelocity(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->maxAngularVelocity : 0.0f;
}
void PhysicsWorld::SetMaxAngularVelocity(BodyId body, float w) {
    if (BodyRecord* b = s_->Body(body)) b->maxAngularVelocity = w;
}
int PhysicsWorld::GetBodyLayer(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->layer : 0;
}
void PhysicsWorld::SetBodyLayer(BodyId body, int layer) {
    BodyRecord* b = s_->Body(body);
    if (!b || b->layer == layer) return;
    b->layer = layer;
    ++s_->geometryEpoch;
}
std::uint64_t PhysicsWorld::GetBodyUserData(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->userData : 0;
}
void PhysicsWorld::SetBodyUserData(BodyId body, std::uint64_t data) {
    if (BodyRecord* b = s_->Body(body)) b->userData = data;
}

void PhysicsWorld::AddForce(BodyId body, const Vector3& f, ForceMode mode) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    const btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force: b->force += v; break;
        case ForceMode::Acceleration: b->force += v * b->mass; break;
        case ForceMode::Impulse: b->linearImpulse += v; break;
        case ForceMode::VelocityChange: b->linearImpulse += v * b->mass; break;
    }
    b->rigid->activate(true);
}
void PhysicsWorld::AddRelativeForce(BodyId body, const Vector3& f, ForceMode mode) {
    const BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    AddForce(body, FromBt(b->rigid->getWorldTransform().getBasis() * ToBt(f)), mode);
}
void PhysicsWorld::AddTorque(BodyId body, const Vector3& t, ForceMode mode) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    const btVector3 v = ToBt(t);
    switch (mode) {
        case ForceMode::Force: b->torque += v; break;
        case ForceMode::Acceleration: b->torque += InertiaTimes(*b, v); break;
        case ForceMode::Impulse: b->angularImpulse += v; break;
        case ForceMode::VelocityChange: b->angularImpulse += InertiaTimes(*b, v); break;
    }
    b->rigid->activate(true);
}
void PhysicsWorld::AddRelativeTorque(BodyId body, const Vector3& t, ForceMode mode) {
    const BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    AddTorque(body, FromBt(b->rigid->getWorldTransform().getBasis() * ToBt(t)), mode);
}
void PhysicsWorld::AddForceAtPosition(BodyId body, const Vector3& f, const Vector3& p, ForceMode mode) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    // The mass-independent modes scale by the mass first, so the point's lever acts as for a real force.
    const bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    const btVector3 force = ToBt(f) * (scaled ? b->mass : 1.0f);
    const btVector3 torque = (ToBt(p) - b->rigid->getCenterOfMassPosition()).cross(force);
    if (impulse) {
        b->linearImpulse += force;
        b->angularImpulse += torque;
    } else {
        b->force += force;
        b->torque += torque;
    }
    b->rigid->activate(true);
}

void PhysicsWorld::WakeUp(BodyId body) {
    BodyRecord* b = s_->Body(body);
    if (b && b->rigid) b->rigid->activate(true);
}
void PhysicsWorld::Sleep(BodyId body) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->IsDynamic()) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}
bool PhysicsWorld::IsSleeping(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    if (!b) return false;
    if (!b->rigid) return true;
    return b->rigid->getActivationState() == ISLAND_SLEEPING && !b->resting;
}

}  // namespace engine

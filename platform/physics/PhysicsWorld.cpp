#include "physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "physics/BulletConvert.h"
#include "physics/CollisionFilter.h"
#include "physics/ContactTracker.h"
#include "physics/PhysicsRecords.h"
#include "physics/SceneQuery.h"
#include "physics/ShapeBuilder.h"

namespace engine {

namespace physics_detail {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr btScalar kSleepLinear = 0.1f;   // m/s
constexpr btScalar kSleepAngular = 0.1f;  // rad/s
constexpr float kMinInertia = 1e-6f;
}  // namespace

struct WorldState {
    btSphereShape placeholder{0.01f};  // child of compounds without solid colliders: keeps their AABB sane
    CollisionFilter filter;
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config, filter};
    btDbvtBroadphase broadphase;
    BroadphasePairFilter pairFilter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SceneQuery query{world};
    ContactTracker tracker;
    btVector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = false;
    std::uint64_t steps = 0;
    std::uint32_t nextBody = 1, nextCollider = 1, nextWheel = 1;
    // Ordered by id, which is creation order: every pass over them runs in the same order on every run.
    std::map<BodyId, std::unique_ptr<BodyRecord>> bodies;
    std::map<ColliderId, std::unique_ptr<ColliderRecord>> colliders;
    std::map<WheelId, std::unique_ptr<WheelRecord>> wheels;

    BodyRecord* Body(BodyId id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }
    ColliderRecord* Collider(ColliderId id) const {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : it->second.get();
    }
    WheelRecord* Wheel(WheelId id) const {
        auto it = wheels.find(id);
        return it == wheels.end() ? nullptr : it->second.get();
    }
};

namespace {

btTransform ComFrame(const BodyRecord& b) { return btTransform(btQuaternion::getIdentity(), b.com); }

btTransform ColliderWorld(const ColliderRecord& c) { return c.body ? c.body->Pose() * c.local : c.local; }

btVector3 WorldCom(const BodyRecord& b) {
    return b.rigid ? b.rigid->getCenterOfMassPosition() : b.staticPose.getOrigin();
}

// Diagonal of R * diag(d) * R^T.
btVector3 RotatedDiagonal(const btMatrix3x3& r, const btVector3& d) {
    btVector3 out;
    for (int i = 0; i < 3; ++i) {
        const btVector3 row = r.getRow(i);
        out[i] = row.x() * row.x() * d.x() + row.y() * row.y() * d.y() + row.z() * row.z() * d.z();
    }
    return out;
}

// World inertia (unlocked) times a vector: turns a wanted angular acceleration into a torque.
btVector3 InertiaTimes(const BodyRecord& b, const btVector3& v) {
    const btMatrix3x3& r = b.rigid->getWorldTransform().getBasis();
    const btVector3 local = v * r;  // R^T v
    return r * (local * b.inertia);
}

void MoveStandalone(WorldState& s, BodyRecord& b) {
    const btTransform pose = b.Pose();
    for (ColliderRecord* c : b.colliders) {
        if (!c->object || !c->inWorld) continue;
        c->object->setWorldTransform(pose * c->local);
        c->object->setInterpolationWorldTransform(pose * c->local);
        s.world.updateSingleAabb(c->object.get());
    }
}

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

void ApplyGravity(WorldState& s, BodyRecord& b) {
    if (!b.rigid) return;
    b.rigid->setGravity(b.useGravity && b.IsDynamic() ? s.gravity : btVector3(0, 0, 0));
}

// Mass, inertia (zero about locked axes of the body's own frame) and the world-axis position locks.
void ApplyMassAndLocks(BodyRecord& b) {
    btRigidBody& r = *b.rigid;
    if (!b.IsDynamic()) {
        r.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic body must stay in the moving set.
        r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        r.updateInertiaTensor();
        return;
    }
    btVector3 inertia = b.inertia;
    if (b.constraints & kFreezeRotationX) inertia.setX(0);
    if (b.constraints & kFreezeRotationY) inertia.setY(0);
    if (b.constraints & kFreezeRotationZ) inertia.setZ(0);
    r.setMassProps(std::max(b.mass, 1e-7f), inertia);
    r.updateInertiaTensor();
    r.setLinearFactor(btVector3(b.constraints & kFreezePositionX ? 0 : 1, b.constraints & kFreezePositionY ? 0 : 1,
                                b.constraints & kFreezePositionZ ? 0 : 1));
    const bool allRot = (b.constraints & kFreezeRotation) == kFreezeRotation;
    r.setAngularFactor(allRot ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
}

// Removes velocity along locked axes: world axes for position, the body's own axes for rotation.
void EnforceLocks(BodyRecord& b) {
    if (!b.rigid || !b.IsDynamic() || b.constraints == kConstraintsNone) return;
    btRigidBody& r = *b.rigid;
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    if (b.constraints & kFreezeRotation) {
        const btMatrix3x3& basis = r.getWorldTransform().getBasis();
        btVector3 local = r.getAngularVelocity() * basis;
        if (b.constraints & kFreezeRotationX) local.setX(0);
        if (b.constraints & kFreezeRotationY) local.setY(0);
        if (b.constraints & kFreezeRotationZ) local.setZ(0);
        r.setAngularVelocity(basis * local);
    }
}

void ClampAngular(BodyRecord& b) {
    if (!b.rigid || !b.IsDynamic()) return;
    const btVector3 w = b.rigid->getAngularVelocity();
    const btScalar len = w.length();
    if (len > b.maxAngularVelocity && len > 0) b.rigid->setAngularVelocity(w * (std::max(b.maxAngularVelocity, 0.0f) / len));
}

// Centre of mass and inertia from the solid colliders (unless set by code), children placed in the centre-of-
// mass frame, the body's pose kept.
void UpdateMassProps(WorldState& s, BodyRecord& b) {
    if (!b.rigid) return;
    const btTransform pose = b.Pose();
    float totalVolume = 0;
    btVector3 centroid(0, 0, 0);
    for (const ColliderRecord* c : b.colliders) {
        if (!c->inWorld || c->desc.isTrigger) continue;
        totalVolume += c->volume;
        centroid += c->local.getOrigin() * c->volume;
    }
    if (!b.comOverride) b.com = totalVolume > 0 ? centroid / totalVolume : btVector3(0, 0, 0);
    if (!b.inertiaOverride) {
        btVector3 inertia(0, 0, 0);
        if (totalVolume > 0) {
            for (const ColliderRecord* c : b.colliders) {
                if (!c->inWorld || c->desc.isTrigger) continue;
                const float m = b.mass * c->volume / totalVolume;
                inertia += RotatedDiagonal(c->local.getBasis(), c->unitInertia * m);
                const btVector3 d = c->local.getOrigin() - b.com;
                const btScalar d2 = d.length2();
                inertia += btVector3(d2 - d.x() * d.x(), d2 - d.y() * d.y(), d2 - d.z() * d.z()) * m;
            }
        } else {
            inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);  // a unit cube's
        }
        inertia.setMax(btVector3(kMinInertia, kMinInertia, kMinInertia));
        b.inertia = inertia;
    }
    const btTransform inv = ComFrame(b).inverse();
    btCompoundShape& compound = *b.compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (const ColliderRecord* c = ColliderOfShape(compound.getChildShape(i)))
            compound.updateChildTransform(i, inv * c->local, false);
    compound.recalculateLocalAabb();
    const btTransform t = pose * ComFrame(b);
    b.rigid->setWorldTransform(t);
    b.rigid->setInterpolationWorldTransform(t);
    ApplyMassAndLocks(b);
    b.sprungDirty = true;
    if (b.rigid->getBroadphaseHandle()) s.world.updateSingleAabb(b.rigid.get());
}

void RecomputeLayerBits(BodyRecord& b) {
    b.solidLayerBits = 0;
    for (const ColliderRecord* c : b.colliders)
        if (c->inWorld && !c->Standalone() && LayerMatrix::Valid(c->desc.layer)) b.solidLayerBits |= 1u << c->desc.layer;
}

void Insert(WorldState& s, ColliderRecord& c) {
    if (c.inWorld) return;
    if (c.Standalone()) {
        c.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.shape.get());
        o.setUserPointer(&c.tag);
        const bool moving = c.body && !c.body->IsStatic();
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setWorldTransform(ColliderWorld(c));
        o.setInterpolationWorldTransform(ColliderWorld(c));
        c.inWorld = true;
        s.world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Static objects rest (their boxes are updated when they move); triggers on bodies always look.
        o.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        return;
    }
    BodyRecord& b = *c.body;
    btCompoundShape& compound = *b.compound;
    if (compound.getNumChildShapes() == 1 && compound.getChildShape(0) == &s.placeholder)
        compound.removeChildShapeByIndex(0);
    compound.addChildShape(ComFrame(b).inverse() * c.local, c.shape.get());
    c.inWorld = true;
    RecomputeLayerBits(b);
    UpdateMassProps(s, b);
    RefreshPairs(s, b);
}

void Remove(WorldState& s, ColliderRecord& c) {
    if (!c.inWorld) return;
    s.tracker.Forget(&c);
    c.inWorld = false;
    if (c.object) {
        WakeNeighbours(s, c.object.get());
        s.world.removeCollisionObject(c.object.get());
        c.object.reset();
        return;
    }
    BodyRecord& b = *c.body;
    btCompoundShape& compound = *b.compound;
    compound.removeChildShape(c.shape.get());
    if (compound.getNumChildShapes() == 0) compound.addChildShape(btTransform::getIdentity(), &s.placeholder);
    RecomputeLayerBits(b);
    UpdateMassProps(s, b);
    RefreshPairs(s, b);
}

// Pose of the body frame; teleport also resets the kinematic sweep so no velocity comes of it.
void SetPose(WorldState& s, BodyRecord& b, const btTransform& pose, bool teleport) {
    if (!b.rigid) {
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

// Splits the body's weight over its wheels so that their load balances about the centre of mass: the masses
// nearest to an even share that sum to the body's mass and put their centroid under the centre of mass.
void ComputeSprungMasses(BodyRecord& b) {
    b.sprungDirty = false;
    std::vector<WheelRecord*> ws;
    for (WheelRecord* w : b.wheels)
        if (w->model.Desc().enabled) ws.push_back(w);
    for (WheelRecord* w : b.wheels) w->sprungMass = 0.0f;
    const std::size_t n = ws.size();
    if (n == 0) return;
    const double total = b.mass;
    std::vector<double> m(n, total / static_cast<double>(n));
    // Constraint rows beyond the sum: lateral (x) and longitudinal (z) moments about the centre of mass.
    std::vector<std::array<double, 3>> rows(n);
    for (std::size_t i = 0; i < n; ++i) {
        const btVector3 p = ToBt(ws[i]->model.Desc().center) - b.com;
        rows[i] = {1.0, p.x(), p.z()};
    }
    auto solve = [&](const std::vector<int>& use) -> bool {
        const std::size_t k = use.size();
        // A A^T lambda = b - A m0, with b = (total, 0, 0).
        double a[3][4] = {};
        for (std::size_t r = 0; r < k; ++r) {
            for (std::size_t c = 0; c < k; ++c) {
                double sum = 0;
                for (std::size_t i = 0; i < n; ++i) sum += rows[i][use[r]] * rows[i][use[c]];
                a[r][c] = sum;
            }
            double am = 0;
            for (std::size_t i = 0; i < n; ++i) am += rows[i][use[r]] * m[i];
            a[r][3] = (use[r] == 0 ? total : 0.0) - am;
        }
        for (std::size_t col = 0; col < k; ++col) {
            std::size_t piv = col;
            for (std::size_t r = col + 1; r < k; ++r)
                if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
            if (std::fabs(a[piv][col]) < 1e-9) return false;
            for (int c = 0; c < 4; ++c) std::swap(a[col][c], a[piv][c]);
            for (std::size_t r = 0; r < k; ++r) {
                if (r == col) continue;
                const double f = a[r][col] / a[col][col];
                for (std::size_t c = col; c < 4; ++c) a[r][c] -= f * a[col][c];
            }
        }
        std::vector<double> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            double v = m[i];
            for (std::size_t r = 0; r < k; ++r) v += rows[i][use[r]] * a[r][3] / a[r][r];
            out[i] = v;
        }
        m = out;
        return true;
    };
    if (!solve({0, 1, 2}) && !solve({0, 2}) && !solve({0, 1})) solve({0});
    // Wheels beyond the centre of mass would carry negative weight: clamp and share the rest.
    double sum = 0;
    for (double& v : m) sum += (v = std::max(v, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        const float given = ws[i]->model.Desc().sprungMass;
        ws[i]->sprungMass = given > 0 ? given : static_cast<float>(sum > 0 ? m[i] * total / sum : total / n);
    }
}

void StepWheels(WorldState& s, float dt) {
    for (auto& [id, bp] : s.bodies) {
        BodyRecord& b = *bp;
        if (!b.rigid || b.wheels.empty()) continue;
        if (b.sprungDirty) ComputeSprungMasses(b);
        bool driven = false;
        for (WheelRecord* w : b.wheels) driven |= w->model.Desc().enabled && w->model.motorTorque != 0.0f;
        if (driven) b.rigid->activate(true);
        const bool asleep = b.rigid->getActivationState() == ISLAND_SLEEPING;
        const btTransform pose = b.Pose();
        const btVector3 up = pose.getBasis().getColumn(1);
        const btVector3 forward = pose.getBasis().getColumn(2);
        const btVector3 com = b.rigid->getCenterOfMassPosition();
        for (WheelRecord* w : b.wheels) {
            WheelModel& model = w->model;
            const WheelDesc& d = model.Desc();
            if (!d.enabled || asleep) continue;
            WheelStepInput in;
            in.dt = dt;
            in.mountPoint = pose * ToBt(d.center);
            in.up = up;
            in.heading = forward.rotate(up, model.steerAngle * kDegToRad);
            in.gravity = b.useGravity ? s.gravity : btVector3(0, 0, 0);
            in.sprungMass = w->sprungMass;
            QueryFilter filter;
            filter.layerMask = s.filter.layers.Row(d.layer);
            filter.hitTriggers = false;
            filter.ignoreBody = &b;
            QueryHit hit;
            const btScalar reach = std::max(0.0f, d.suspensionDistance) + std::max(0.0f, d.radius);
            BodyRecord* ground = nullptr;
            if (reach > 0 && s.query.RayClosest(in.mountPoint, -up, reach, filter, hit)) {
                in.hit = true;
                in.hitDistance = hit.distance;
                in.hitPoint = hit.point;
                in.hitNormal = hit.normal;
                ground = hit.collider->body;
                btVector3 groundVelocity(0, 0, 0);
                if (ground && ground->rigid)
                    groundVelocity = ground->rigid->getVelocityInLocalPoint(hit.point - ground->rigid->getCenterOfMassPosition());
                in.contactVelocity = b.rigid->getVelocityInLocalPoint(hit.point - com) - groundVelocity;
                w->groundCollider = hit.collider->id;
            } else {
                w->groundCollider = kInvalidId;
            }
            if (b.IsDynamic() && in.hit) {
                // How the body answers a push at the contact: its share of mass, less what turns it.
                const btVector3 r = in.hitPoint - com;
                const btMatrix3x3& invI = b.rigid->getInvInertiaTensorWorld();
                const btVector3 fwd = (in.heading - up * in.heading.dot(up)).normalized();
                const btVector3 side = up.cross(fwd);
                auto share = [&](const btVector3& dir) {
                    const btVector3 arm = r.cross(dir);
                    return w->sprungMass / (1.0f + b.mass * arm.dot(invI * arm));
                };
                in.forwardMass = share(fwd);
                in.sidewaysMass = share(side);
            }
            const WheelStepOutput out = model.Step(in);
            if (!out.grounded || !b.IsDynamic()) continue;
            b.rigid->applyForce(out.force, out.point - com);
            if (ground && ground->IsDynamic()) {
                ground->rigid->activate(true);
                ground->rigid->applyForce(-out.force, out.point - ground->rigid->getCenterOfMassPosition());
            }
        }
    }
}

// Bullet's damping multiplies by (1 - d)^dt each step; ours takes (1 - drag * dt), clamped at 0.
btScalar BulletDamping(float drag, float dt) {
    const double factor = std::max(0.0, 1.0 - static_cast<double>(std::max(drag, 0.0f)) * dt);
    return static_cast<btScalar>(1.0 - std::pow(factor, 1.0 / dt));
}

void PreStep(WorldState& s, BodyRecord& b, float dt) {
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

}  // namespace
}  // namespace physics_detail

using namespace physics_detail;

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<WorldState>()) {
    CollisionFilter::InstallBulletCallbacks();
    s_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&s_->pairFilter);
    s_->world.setGravity(s_->gravity);
    s_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects leave the world before their records go.
    for (auto& [id, c] : s_->colliders)
        if (c->object && c->inWorld) s_->world.removeCollisionObject(c->object.get());
    for (auto& [id, b] : s_->bodies)
        if (b->rigid) s_->world.removeRigidBody(b->rigid.get());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    s_->gravity = ToBt(g);
    s_->world.setGravity(s_->gravity);
    for (auto& [id, b] : s_->bodies) ApplyGravity(*s_, *b);
}
Vector3 PhysicsWorld::Gravity() const { return FromBt(s_->gravity); }
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (s_->filter.layers.Collides(a, b) == collide) return;
    s_->filter.layers.Set(a, b, collide);
    RefreshAllPairs(*s_);
}
bool PhysicsWorld::GetLayerCollision(int a, int b) const { return s_->filter.layers.Collides(a, b); }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { s_->queriesHitTriggers = hit; }
bool PhysicsWorld::QueriesHitTriggers() const { return s_->queriesHitTriggers; }

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    WorldState& s = *s_;
    for (auto& [id, b] : s.bodies)
        if (b->rigid) PreStep(s, *b, dt);
    StepWheels(s, dt);
    s.world.stepSimulation(dt, 0, dt);
    for (auto& [id, b] : s.bodies) {
        if (!b->rigid) continue;
        ClampAngular(*b);
        EnforceLocks(*b);
        if (b->rigid->getActivationState() != ISLAND_SLEEPING) MoveStandalone(s, *b);
    }
    s.tracker.Update(s.dispatcher, s.filter);
    ++s.steps;
}

std::uint64_t PhysicsWorld::StepCount() const { return s_->steps; }
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return s_->tracker.Events(); }
const std::vector<ContactPoint>& PhysicsWorld::Contacts() const { return s_->tracker.Contacts(); }
std::span<const ContactPoint> PhysicsWorld::ContactsOf(const ContactEvent& e) const {
    const auto& all = s_->tracker.Contacts();
    if (e.firstContact >= all.size() || e.contactCount == 0) return {};
    return std::span<const ContactPoint>(all.data() + e.firstContact,
                                         std::min<std::size_t>(e.contactCount, all.size() - e.firstContact));
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::CreateBody(const BodyDesc& d) {
    WorldState& s = *s_;
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.id = s.nextBody++;
    b.type = d.type;
    b.mass = d.mass > 0.0f ? d.mass : 1.0f;
    b.drag = d.drag;
    b.angularDrag = d.angularDrag;
    b.useGravity = d.useGravity;
    b.constraints = d.constraints & kFreezeAll;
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
        b.compound = std::make_unique<btCompoundShape>(true, 0);
        b.compound->addChildShape(btTransform::getIdentity(), &s.placeholder);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(), btVector3(1, 1, 1));
        b.rigid = std::make_unique<btRigidBody>(info);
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
    s.bodies.emplace(id, std::move(rec));
    return id;
}

void PhysicsWorld::DestroyBody(BodyId body) {
    WorldState& s = *s_;
    BodyRecord* b = s.Body(body);
    if (!b) return;
    if (b->rigid) {
        WakeNeighbours(s, b->rigid.get());
        s.world.removeRigidBody(b->rigid.get());
    }
    for (WheelRecord* w : std::vector<WheelRecord*>(b->wheels)) s.wheels.erase(w->id);
    b->wheels.clear();
    for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders)) {
        s.tracker.Forget(c);
        if (c->object && c->inWorld) s.world.removeCollisionObject(c->object.get());
        c->inWorld = false;
        s.colliders.erase(c->id);
    }
    b->colliders.clear();
    s.bodies.erase(body);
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
    return b ? FromBt(b->Pose().getRotation()) : Quaternion::identity();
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

float PhysicsWorld::GetMass(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetMass(BodyId body, float mass) {
    BodyRecord* b = s_->Body(body);
    if (!b || !(mass > 0.0f) || b->mass == mass) return;
    // Inertia derived from the colliders scales with the mass; one set by code stays.
    b->mass = mass;
    if (b->rigid) UpdateMassProps(*s_, *b);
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
    b->useGravity = use;
    ApplyGravity(*s_, *b);
    if (b->rigid && use) b->rigid->activate(true);
}
std::uint32_t PhysicsWorld::GetConstraints(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->constraints : kConstraintsNone;
}
void PhysicsWorld::SetConstraints(BodyId body, std::uint32_t constraints) {
    BodyRecord* b = s_->Body(body);
    if (!b || b->constraints == (constraints & kFreezeAll)) return;
    b->constraints = constraints & kFreezeAll;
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
Vector3 PhysicsWorld::GetCenterOfMass(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? FromBt(b->com) : Vector3{};
}
void PhysicsWorld::SetCenterOfMass(BodyId body, const Vector3& local) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->rigid) return;
    if (b->comOverride && b->com == ToBt(local)) return;
    b->comOverride = true;
    b->com = ToBt(local);
    UpdateMassProps(*s_, *b);
}
void PhysicsWorld::ResetCenterOfMass(BodyId body) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->rigid) return;
    b->comOverride = false;
    UpdateMassProps(*s_, *b);
}
Vector3 PhysicsWorld::GetWorldCenterOfMass(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? FromBt(WorldCom(*b)) : Vector3{};
}
Vector3 PhysicsWorld::GetInertiaTensor(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? FromBt(b->inertia) : Vector3{};
}
void PhysicsWorld::SetInertiaTensor(BodyId body, const Vector3& diagonal) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->rigid) return;
    b->inertiaOverride = true;
    b->inertia = ToBt(diagonal).absolute();
    b->inertia.setMax(btVector3(kMinInertia, kMinInertia, kMinInertia));
    ApplyMassAndLocks(*b);
}
void PhysicsWorld::ResetInertiaTensor(BodyId body) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->rigid) return;
    b->inertiaOverride = false;
    UpdateMassProps(*s_, *b);
}
int PhysicsWorld::GetBodyLayer(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? b->layer : 0;
}
void PhysicsWorld::SetBodyLayer(BodyId body, int layer) {
    if (BodyRecord* b = s_->Body(body)) b->layer = layer;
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
    return b->rigid->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------- colliders

ColliderId PhysicsWorld::CreateCollider(BodyId body, const ColliderDesc& d) {
    WorldState& s = *s_;
    BodyRecord* b = nullptr;
    if (body != kNoBody) {
        b = s.Body(body);
        if (!b) return kInvalidId;
    }
    BuiltShape built;
    if (!ShapeBuilder::Build(d, !b || b->IsStatic(), built)) return kInvalidId;
    auto rec = std::make_unique<ColliderRecord>();
    ColliderRecord& c = *rec;
    c.id = s.nextCollider++;
    c.body = b;
    c.filter = &s.filter;
    c.desc = d;
    c.desc.vertices.clear();
    c.desc.vertices.shrink_to_fit();
    c.desc.indices.clear();
    c.desc.indices.shrink_to_fit();
    c.mesh = std::move(built.mesh);
    c.shape = std::move(built.shape);
    c.shape->setUserPointer(&c);
    c.local = built.local;
    c.volume = built.volume;
    c.unitInertia = built.unitInertia;
    c.tag.kind = ObjectTag::Kind::Collider;
    c.tag.body = b;
    c.tag.collider = &c;
    const ColliderId id = c.id;
    s.colliders.emplace(id, std::move(rec));
    if (b) b->colliders.push_back(&c);
    if (d.enabled) Insert(s, c);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId collider) {
    WorldState& s = *s_;
    ColliderRecord* c = s.Collider(collider);
    if (!c) return;
    Remove(s, *c);
    if (c->body) std::erase(c->body->colliders, c);
    s.colliders.erase(collider);
}

bool PhysicsWorld::IsValidCollider(ColliderId collider) const { return s_->Collider(collider) != nullptr; }
BodyId PhysicsWorld::GetColliderBody(ColliderId collider) const {
    const ColliderRecord* c = s_->Collider(collider);
    return c && c->body ? c->body->id : kNoBody;
}

void PhysicsWorld::SetColliderEnabled(ColliderId collider, bool enabled) {
    ColliderRecord* c = s_->Collider(collider);
    if (!c || c->desc.enabled == enabled) return;
    c->desc.enabled = enabled;
    if (enabled)
        Insert(*s_, *c);
    else
        Remove(*s_, *c);
}

void PhysicsWorld::SetColliderPose(ColliderId collider, const Vector3& position, const Quaternion& rotation) {
    WorldState& s = *s_;
    ColliderRecord* c = s.Collider(collider);
    if (!c) return;
    c->desc.position = position;
    c->desc.rotation = rotation;
    c->local = ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), ToBt(c->desc.center));
    if (!c->inWorld) return;
    if (c->object) {
        c->object->setWorldTransform(ColliderWorld(*c));
        c->object->setInterpolationWorldTransform(ColliderWorld(*c));
        s.world.updateSingleAabb(c->object.get());
        return;
    }
    BodyRecord& b = *c->body;
    UpdateMassProps(s, b);  // places every child, this one included
}

bool PhysicsWorld::IsColliderEnabled(ColliderId collider) const {
    const ColliderRecord* c = s_->Collider(collider);
    return c && c->desc.enabled;
}

void PhysicsWorld::SetColliderTrigger(ColliderId collider, bool trigger) {
    WorldState& s = *s_;
    ColliderRecord* c = s.Collider(collider);
    if (!c || c->desc.isTrigger == trigger) return;
    // A trigger and a solid collider live in different places; pairs restart with the new kind.
    const bool was = c->inWorld;
    Remove(s, *c);
    c->desc.isTrigger = trigger;
    if (was) Insert(s, *c);
}
bool PhysicsWorld::IsColliderTrigger(ColliderId collider) const {
    const ColliderRecord* c = s_->Collider(collider);
    return c && c->desc.isTrigger;
}

void PhysicsWorld::SetColliderLayer(ColliderId collider, int layer) {
    ColliderRecord* c = s_->Collider(collider);
    if (!c) return;
    if (c->desc.layer == layer) return;
    c->desc.layer = layer;
    if (!c->inWorld) return;
    if (c->object) {
        RefreshPairs(*s_, c->object.get());
    } else {
        RecomputeLayerBits(*c->body);
        RefreshPairs(*s_, *c->body);
    }
}
int PhysicsWorld::GetColliderLayer(ColliderId collider) const {
    const ColliderRecord* c = s_->Collider(collider);
    return c ? c->desc.layer : 0;
}
void PhysicsWorld::SetColliderMaterial(ColliderId collider, float friction, float bounciness) {
    if (ColliderRecord* c = s_->Collider(collider)) c->desc.friction = friction, c->desc.bounciness = bounciness;
}
std::uint64_t PhysicsWorld::GetColliderUserData(ColliderId collider) const {
    const ColliderRecord* c = s_->Collider(collider);
    return c ? c->desc.userData : 0;
}
void PhysicsWorld::SetColliderUserData(ColliderId collider, std::uint64_t data) {
    if (ColliderRecord* c = s_->Collider(collider)) c->desc.userData = data;
}

Bounds PhysicsWorld::GetColliderBounds(ColliderId collider) const {
    const ColliderRecord* c = s_->Collider(collider);
    if (!c || !c->inWorld) return {};
    btVector3 lo, hi;
    c->shape->getAabb(ColliderWorld(*c), lo, hi);
    Bounds out;
    out.SetMinMax(FromBt(lo), FromBt(hi));
    return out;
}

Vector3 PhysicsWorld::ClosestPoint(ColliderId collider, const Vector3& p) const {
    const ColliderRecord* c = s_->Collider(collider);
    if (!c || !c->inWorld) return p;
    const btTransform t = ColliderWorld(*c);
    const btVector3 local = t.invXform(ToBt(p));
    btVector3 q = local;
    const ColliderDesc& d = c->desc;
    switch (d.shape) {
        case ColliderShape::Box: {
            const btVector3 h = static_cast<const btBoxShape*>(c->shape.get())->getHalfExtentsWithMargin();
            q.setMax(-h);
            q.setMin(h);
            break;
        }
        case ColliderShape::Sphere: {
            const btScalar r = static_cast<const btSphereShape*>(c->shape.get())->getRadius();
            if (local.length2() > r * r) q = local.normalized() * r;
            break;
        }
        case ColliderShape::Capsule: {
            const auto* cap = static_cast<const btCapsuleShape*>(c->shape.get());
            const int axis = cap->getUpAxis();
            const btScalar half = cap->getHalfHeight(), r = cap->getRadius();
            btVector3 onAxis(0, 0, 0);
            onAxis[axis] = std::clamp(local[axis], -half, half);
            const btVector3 off = local - onAxis;
            if (off.length2() > r * r) q = onAxis + off.normalized() * r;
            break;
        }
        case ColliderShape::Mesh: {
            // Meshes answer with their box: close enough for the proximity checks this serves.
            const Bounds b = GetColliderBounds(collider);
            return b.ClosestPoint(p);
        }
    }
    return FromBt(t * q);
}

bool PhysicsWorld::RaycastCollider(ColliderId collider, const Vector3& origin, const Vector3& direction,
                                   float maxDistance, RayHit& hit) const {
    const ColliderRecord* c = s_->Collider(collider);
    if (!c || !c->inWorld || !(maxDistance > 0.0f)) return false;
    const btVector3 dir = ToBt(direction);
    if (dir.length2() < btScalar(1e-12)) return false;
    const btVector3 unit = dir.normalized();
    const btScalar length = std::isfinite(maxDistance) ? maxDistance : btScalar(1e6);
    const btVector3 from = ToBt(origin), to = from + unit * length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const btCollisionObject* obj = c->object ? c->object.get() : static_cast<const btCollisionObject*>(c->body->rigid.get());
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(obj),
                                    c->shape.get(), ColliderWorld(*c), cb);
    if (!cb.hasHit()) return false;
    hit.collider = c->id;
    hit.body = c->body ? c->body->id : kNoBody;
    hit.point = FromBt(from + (to - from) * cb.m_closestHitFraction);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

// ---------------------------------------------------------------- wheels

WheelId PhysicsWorld::CreateWheel(BodyId body, const WheelDesc& desc) {
    WorldState& s = *s_;
    BodyRecord* b = s.Body(body);
    if (!b || b->IsStatic()) return kInvalidId;
    auto rec = std::make_unique<WheelRecord>(desc);
    rec->id = s.nextWheel++;
    rec->body = b;
    b->wheels.push_back(rec.get());
    b->sprungDirty = true;
    const WheelId id = rec->id;
    s.wheels.emplace(id, std::move(rec));
    return id;
}

void PhysicsWorld::DestroyWheel(WheelId wheel) {
    WorldState& s = *s_;
    WheelRecord* w = s.Wheel(wheel);
    if (!w) return;
    std::erase(w->body->wheels, w);
    w->body->sprungDirty = true;
    s.wheels.erase(wheel);
}

bool PhysicsWorld::IsValidWheel(WheelId wheel) const { return s_->Wheel(wheel) != nullptr; }
WheelDesc PhysicsWorld::GetWheelDesc(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.Desc() : WheelDesc{};
}
void PhysicsWorld::SetWheelDesc(WheelId wheel, const WheelDesc& desc) {
    WheelRecord* w = s_->Wheel(wheel);
    if (!w) return;
    w->model.SetDesc(desc);
    w->body->sprungDirty = true;
}
void PhysicsWorld::SetWheelEnabled(WheelId wheel, bool enabled) {
    WheelRecord* w = s_->Wheel(wheel);
    if (!w || w->model.Desc().enabled == enabled) return;
    WheelDesc d = w->model.Desc();
    d.enabled = enabled;
    w->model.SetDesc(d);
    w->body->sprungDirty = true;
}
void PhysicsWorld::SetMotorTorque(WheelId wheel, float torque) {
    if (WheelRecord* w = s_->Wheel(wheel)) w->model.motorTorque = torque;
}
float PhysicsWorld::GetMotorTorque(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.motorTorque : 0.0f;
}
void PhysicsWorld::SetBrakeTorque(WheelId wheel, float torque) {
    if (WheelRecord* w = s_->Wheel(wheel)) w->model.brakeTorque = std::max(0.0f, torque);
}
float PhysicsWorld::GetBrakeTorque(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.brakeTorque : 0.0f;
}
void PhysicsWorld::SetSteerAngle(WheelId wheel, float degrees) {
    WheelRecord* w = s_->Wheel(wheel);
    if (!w) return;
    if (w->model.steerAngle != degrees && w->body->rigid) w->body->rigid->activate(true);
    w->model.steerAngle = degrees;
}
float PhysicsWorld::GetSteerAngle(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.steerAngle : 0.0f;
}
float PhysicsWorld::GetRpm(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w ? w->model.Rpm() : 0.0f;
}
bool PhysicsWorld::IsGrounded(WheelId wheel) const {
    const WheelRecord* w = s_->Wheel(wheel);
    return w && w->model.Desc().enabled && w->model.IsGrounded();
}
float PhysicsWorld::GetSprungMass(WheelId wheel) const {
    WheelRecord* w = s_->Wheel(wheel);
    if (!w) return 0.0f;
    if (w->body->sprungDirty) ComputeSprungMasses(*w->body);
    return w->sprungMass;
}
bool PhysicsWorld::GetGroundHit(WheelId wheel, WheelGroundHit& hit) const {
    const WheelRecord* w = s_->Wheel(wheel);
    if (!w || !IsGrounded(wheel)) return false;
    const WheelModel& m = w->model;
    hit.collider = s_->Collider(w->groundCollider) ? w->groundCollider : kInvalidId;
    hit.point = FromBt(m.ContactPoint());
    hit.normal = FromBt(m.ContactNormal());
    hit.forwardDir = FromBt(m.ForwardDir());
    hit.sidewaysDir = FromBt(m.SidewaysDir());
    hit.force = m.SuspensionForce();
    hit.forwardSlip = m.ForwardSlip();
    hit.sidewaysSlip = m.SidewaysSlip();
    return true;
}
void PhysicsWorld::GetWorldPose(WheelId wheel, Vector3& position, Quaternion& rotation) const {
    const WheelRecord* w = s_->Wheel(wheel);
    if (!w) return;
    const WheelModel& m = w->model;
    const WheelDesc& d = m.Desc();
    const btTransform pose = w->body->Pose();
    const btVector3 up = pose.getBasis().getColumn(1);
    const float travel = std::max(0.0f, d.suspensionDistance);
    const float compression = m.IsGrounded() ? m.Compression() : 0.0f;
    position = FromBt(pose * ToBt(d.center) - up * (travel - compression));
    const btQuaternion steer(btVector3(0, 1, 0), m.steerAngle * kDegToRad);
    const btQuaternion spin(btVector3(1, 0, 0), m.SpinAngleDegrees() * kDegToRad);
    rotation = FromBt(pose.getRotation() * steer * spin);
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

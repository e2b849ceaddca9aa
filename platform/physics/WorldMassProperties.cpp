// PhysicsWorld: centre of mass and inertia, derived from the solid colliders unless set by code.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/WorldState.h"

namespace engine {

namespace physics_detail {

namespace {
// Diagonal of R * diag(d) * R^T.
btVector3 RotatedDiagonal(const btMatrix3x3& r, const btVector3& d) {
    btVector3 out;
    for (int i = 0; i < 3; ++i) {
        const btVector3 row = r.getRow(i);
        out[i] = row.x() * row.x() * d.x() + row.y() * row.y() * d.y() + row.z() * row.z() * d.z();
    }
    return out;
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
}  // namespace

// World inertia (unlocked) times a vector: turns a wanted angular acceleration into a torque.
btVector3 InertiaTimes(const BodyRecord& b, const btVector3& v) {
    const btMatrix3x3& r = b.rigid->getWorldTransform().getBasis();
    const btVector3 local = v * r;  // R^T v
    return r * (local * b.inertia);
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
    const RigidbodyConstraints locks = b.constraints;
    using C = RigidbodyConstraints;
    if (HasFlag(locks, C::FreezeRotationX)) inertia.setX(0);
    if (HasFlag(locks, C::FreezeRotationY)) inertia.setY(0);
    if (HasFlag(locks, C::FreezeRotationZ)) inertia.setZ(0);
    r.setMassProps(std::max(b.mass, 1e-7f), inertia);
    r.updateInertiaTensor();
    r.setLinearFactor(btVector3(HasFlag(locks, C::FreezePositionX) ? 0 : 1, HasFlag(locks, C::FreezePositionY) ? 0 : 1,
                                HasFlag(locks, C::FreezePositionZ) ? 0 : 1));
    const bool allRot = (locks & C::FreezeRotation) == C::FreezeRotation;
    r.setAngularFactor(allRot ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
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
    // A centre that is not finite (a collider field written as NaN or infinity) is not taken: the body's pose
    // is read through the centre, and would stay lost once the field is put back.
    if (!b.comOverride) {
        const btVector3 com = totalVolume > 0 ? centroid / totalVolume : btVector3(0, 0, 0);
        if (Finite(com)) b.com = com;
    }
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

}  // namespace physics_detail

using namespace physics_detail;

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
Vector3 PhysicsWorld::GetCenterOfMass(BodyId body) const {
    const BodyRecord* b = s_->Body(body);
    return b ? FromBt(b->com) : Vector3{};
}
void PhysicsWorld::SetCenterOfMass(BodyId body, const Vector3& local) {
    BodyRecord* b = s_->Body(body);
    if (!b || !b->rigid || !Finite(ToBt(local))) return;  // see UpdateMassProps
    if (b->comOverride && b->com == ToBt(local)) return;
    // The pose is read through the centre of mass: take it before the centre moves, or the body jumps by
    // the move.
    const btTransform pose = b->Pose();
    b->comOverride = true;
    b->com = ToBt(local);
    b->rigid->setWorldTransform(pose * ComFrame(*b));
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

}  // namespace engine

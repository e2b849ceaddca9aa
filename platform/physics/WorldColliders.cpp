// PhysicsWorld: colliders, in a body's compound or as collision objects of their own, and queries on one.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/ShapeBuilder.h"
#include "physics/WorldState.h"

namespace engine {

namespace physics_detail {

// Keeps each collider in one of two places: as a child of its body's compound shape, or, when
// Standalone() holds, as a collision object of its own. Insert and Remove take a record in and out
// of the Bullet world; the PhysicsWorld methods edit the record, then call them or refresh what
// depends on it. inWorld tells whether the shape is in place, and the pose and layer setters
// change only the record while it is false. Layer bits, mass properties and pairs are derived from
// the compound's colliders, so they follow each insertion or removal there. The queries test one
// collider directly, without searching the world.
void RecomputeLayerBits(BodyRecord& b) {
    b.solidLayerBits = 0;
    // Rebuilt from nothing because colliders can share a layer: layers 3, 3 and 5 give 8 | 32 =
    // 40, and taking out one of the 3s must still leave 40.
    for (const ColliderRecord* c : b.colliders)
        if (c->inWorld && !c->Standalone() && LayerMatrix::Valid(c->desc.layer)) b.solidLayerBits |= 1u << c->desc.layer;
}

void Insert(WorldState& s, ColliderRecord& c) {
    if (c.inWorld) return;
    ++s.geometryEpoch;
    if (c.Standalone()) {
        c.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.shape.get());
        o.setUserPointer(&c.tag);
        const bool moving = c.body && !c.body->IsStatic();
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // A collider without a body, or on a static one, is static; on any other body it is
        // kinematic, so it is placed by code and not by the solver.
        flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setWorldTransform(ColliderWorld(c));
        o.setInterpolationWorldTransform(ColliderWorld(c));
        c.inWorld = true;
        if (c.body) ++c.body->standaloneColliders;
        s.world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Static objects rest (their boxes are updated when they move); triggers on bodies always look.
        o.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        return;
    }
    // A collider that is not standalone must have a body: the pointer is used unchecked from here
    // on.
    BodyRecord& b = *c.body;
    btCompoundShape& compound = *b.compound;
    // A compound without colliders holds the placeholder, which makes way for the first real
    // shape; Remove puts it back after the last one.
    if (compound.getNumChildShapes() == 1 && compound.getChildShape(0) == &s.placeholder)
        compound.removeChildShapeByIndex(0);
    // Children are placed relative to the centre of mass. This collider may shift that centre, so
    // UpdateMassProps below places all children again.
    compound.addChildShape(ComFrame(b).inverse() * c.local, c.shape.get());
    c.inWorld = true;
    // inWorld must be set by now: the layer bits and the mass properties both skip colliders that
    // are not in the world.
    RecomputeLayerBits(b);
    UpdateMassProps(s, b);
    RefreshPairs(s, b);
}

void Remove(WorldState& s, ColliderRecord& c) {
    if (!c.inWorld) return;
    ++s.geometryEpoch;
    s.tracker.Forget(&c);
    c.inWorld = false;
    if (c.object) {
        if (c.body) --c.body->standaloneColliders;
        // Neighbours are woken while the object is still in the world, since removing it drops its
        // pairs. The object is freed last because the world holds a bare pointer to it.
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

}  // namespace physics_detail

using namespace physics_detail;

// ---------------------------------------------------------------- colliders

ColliderId PhysicsWorld::CreateCollider(BodyId body, const ColliderDesc& d) {
    WorldState& s = *s_;
    ++s.touches;
    BodyRecord* b = nullptr;
    // kNoBody asks for a collider without a body, while an id that finds no body fails, so a stale
    // id never yields a free collider.
    if (body != kNoBody) {
        b = s.Body(body);
        if (!b) return kInvalidId;
    }
    BuiltShape built;
    // A failed build returns before a record is stored, so there is nothing to undo.
    if (!ShapeBuilder::Build(d, !b || b->IsStatic(), built)) return kInvalidId;
    auto rec = std::make_unique<ColliderRecord>();
    ColliderRecord& c = *rec;
    c.id = s.colliders.NextId();
    c.body = b;
    c.filter = &s.filter;
    c.desc = d;
    c.desc.vertices.clear();
    c.desc.vertices.shrink_to_fit();
    c.desc.indices.clear();
    c.desc.indices.shrink_to_fit();
    c.mesh = std::move(built.mesh);
    c.shape = std::move(built.shape);
    // The shape, the tag and the body's list keep bare pointers to the record, so it must not move
    // in memory. Moving the unique_ptr into s.colliders leaves its address unchanged.
    c.shape->setUserPointer(&c);
    c.local = built.local;
    c.volume = built.volume;
    c.unitInertia = built.unitInertia;
    c.tag.kind = ObjectTag::Kind::Collider;
    c.tag.body = b;
    c.tag.collider = &c;
    const ColliderId id = c.id;
    s.colliders.Add(std::move(rec));
    if (b) b->colliders.push_back(&c);
    // Comes after the record joins the body's list, because Insert recomputes layer bits and mass
    // by walking that list.
    if (d.enabled) Insert(s, c);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId collider) {
    WorldState& s = *s_;
    ColliderRecord* c = s.Collider(collider);
    if (!c) return;
    Remove(s, *c);
    // The list entry goes before the record is erased, or the body would keep a dangling pointer.
    if (c->body) std::erase(c->body->colliders, c);
    s.colliders.Erase(collider);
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
    // The centre is an offset in the collider's own frame and turns with it: position (1,0,0), a
    // quarter turn about z and centre (2,0,0) give the origin (1,2,0).
    c->local = ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), ToBt(c->desc.center));
    if (!c->inWorld) return;
    ++s.geometryEpoch;
    if (c->object) {
        c->object->setWorldTransform(ColliderWorld(*c));
        c->object->setInterpolationWorldTransform(ColliderWorld(*c));
        // Refreshes the broadphase box at once, so queries made before the next step find the
        // collider at its new place.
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
    // Only a collider that was in the world goes back in, so a disabled one changes kind and stays
    // out.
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
    ++s_->geometryEpoch;
    if (c->object) {
        RefreshPairs(*s_, c->object.get());
    } else {
        // The bits come first, so that the pairs are refreshed against the new layers.
        RecomputeLayerBits(*c->body);
        RefreshPairs(*s_, *c->body);
    }
}
int PhysicsWorld::GetColliderLayer(ColliderId collider) const {
    const ColliderRecord* c = s_->Collider(collider);
    return c ? c->desc.layer : 0;
}
void PhysicsWorld::SetColliderMaterial(ColliderId collider, float friction, float bounciness) {
    ColliderRecord* c = s_->Collider(collider);
    if (!c) return;
    // Contacts take the material up as they are found: resting bodies must find theirs again.
    if (!SameBits(c->desc.friction, friction) || !SameBits(c->desc.bounciness, bounciness)) ++s_->materialEpoch;
    c->desc.friction = friction;
    c->desc.bounciness = bounciness;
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
    // Without a collider in the world the answer is p itself, which a caller cannot tell from a
    // point inside the shape.
    if (!c || !c->inWorld) return p;
    const btTransform t = ColliderWorld(*c);
    const btVector3 local = t.invXform(ToBt(p));
    // Works in the shape's own frame and starts from the point itself, so one inside a box, sphere
    // or capsule comes back unchanged.
    btVector3 q = local;
    const ColliderDesc& d = c->desc;
    switch (d.shape) {
        case ColliderShape::Box: {
            const btVector3 h = static_cast<const btBoxShape*>(c->shape.get())->getHalfExtentsWithMargin();
            // Clamps each axis by itself: half extents (1,1,1) and the point (3,0.5,-2) give
            // (1,0.5,-1).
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
            // Finds the nearest point on the inner segment, then treats it as a sphere's centre.
            // With y up, half 1 and r 0.5, the point (2,3,0) gives onAxis (0,1,0) and the answer
            // (0.35,1.35,0).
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
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!c || !c->inWorld || !(maxDistance > 0.0f)) return false;
    const btVector3 dir = ToBt(direction);
    if (dir.length2() < btScalar(1e-12)) return false;
    const btVector3 unit = dir.normalized();
    // An infinite ray would make its end point, and the hit computed from it, meaningless, so it
    // is cut to a finite length.
    const btScalar length = std::isfinite(maxDistance) ? maxDistance : btScalar(1e6);
    const btVector3 from = ToBt(origin), to = from + unit * length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // A compound child has no object of its own, so the body's rigid body stands in. Passing the
    // collider's own shape and pose keeps its siblings out of the test.
    const btCollisionObject* obj = c->object ? c->object.get() : static_cast<const btCollisionObject*>(c->body->rigid.get());
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(obj),
                                    c->shape.get(), ColliderWorld(*c), cb);
    if (!cb.hasHit()) return false;
    hit.collider = c->id;
    hit.body = c->body ? c->body->id : kNoBody;
    hit.point = FromBt(from + (to - from) * cb.m_closestHitFraction);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the ray: 0.25 of a length of 8 is a distance of 2,
    // whatever the length of direction.
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

}  // namespace engine

/*
 * Applies the pair rules at three depths. The broadphase filter refuses only pairs ruled out for
 * good, the dispatcher tests whole objects again before the narrowphase, and the global Bullet
 * hook tests single compound children through the records behind their shapes. Objects without a
 * tag and shapes without a record pass.
 */
#include "physics/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <mutex>

namespace engine::physics_detail {

namespace {

bool IsTrigger(const ObjectTag& t) { return t.kind == ObjectTag::Kind::Collider && t.collider->desc.isTrigger; }

// The result is a mask, so two objects can be compared in one test: a lone collider on layer 3
// gives 8. An invalid layer gives 0, which NeverInteract takes as a lasting refusal.
std::uint32_t LayerBits(const ObjectTag& t) {
    if (t.kind == ObjectTag::Kind::Body) return t.body->solidLayerBits;
    const int layer = t.collider->desc.layer;
    return LayerMatrix::Valid(layer) ? 1u << layer : 0u;
}

// A kinematic body against a static one passes as a trigger pair but fails as a solid one, since
// neither side is dynamic.
bool TypesAllow(BodyType a, BodyType b, bool trigger) {
    if (trigger) return a != BodyType::Static || b != BodyType::Static;
    return a == BodyType::Dynamic || b == BodyType::Dynamic;
}

// Compound children are filtered one pair at a time; shapes without a record (queries) always pass.
bool ChildShapesInteract(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderRecord* a = ColliderOfShape(s0);
    const ColliderRecord* b = ColliderOfShape(s1);
    if (!a || !b) return true;
    // The hook receives shapes alone, so the filter has to be reached through a record.
    return a->filter->CollidersInteract(*a, *b);
}

// A contact's friction and bounciness are the averages of the two colliders'.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const ColliderRecord* a = ResolveCollider(w0);
    const ColliderRecord* b = ResolveCollider(w1);
    if (!a || !b) return false;
    // Replaces the values Bullet combined itself: frictions 0.6 and 0.2 give 0.4. Bullet runs this
    // hook only when one of the objects carries CF_CUSTOM_MATERIAL_CALLBACK.
    cp.m_combinedFriction = 0.5f * (a->desc.friction + b->desc.friction);
    cp.m_combinedRestitution = 0.5f * (a->desc.bounciness + b->desc.bounciness);
    return false;
}

}  // namespace

bool CollisionFilter::CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const {
    if (!a.inWorld || !b.inWorld) return false;
    // Two null bodies do not count as one shared body.
    if (a.body && a.body == b.body) return false;
    if (!layers.Collides(a.desc.layer, b.desc.layer)) return false;
    return TypesAllow(TypeOf(a.body), TypeOf(b.body), a.desc.isTrigger || b.desc.isTrigger);
}

bool CollisionFilter::ObjectsInteract(const ObjectTag& a, const ObjectTag& b) const {
    if (a.body && a.body == b.body) return false;
    if (!TypesAllow(TypeOf(a.body), TypeOf(b.body), IsTrigger(a) || IsTrigger(b))) return false;
    return layers.AnyCollide(LayerBits(a), LayerBits(b));
}

// The layer matrix is not consulted, and a kinematic body against a static one is kept, because
// either answer may change later.
bool CollisionFilter::NeverInteract(const ObjectTag& a, const ObjectTag& b) {
    if (a.body && a.body == b.body) return true;
    if (TypeOf(a.body) == BodyType::Static && TypeOf(b.body) == BodyType::Static) return true;
    return LayerBits(a) == 0 || LayerBits(b) == 0;
}

void CollisionFilter::InstallBulletCallbacks() {
    static std::once_flag once;
    std::call_once(once, [] {
        gCompoundChildShapePairCallback = &ChildShapesInteract;
        gCompoundCompoundChildShapePairCallback = &ChildShapesInteract;
        gContactAddedCallback = &CombineMaterials;
    });
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const ObjectTag* ta = TagOf(a);
    const ObjectTag* tb = TagOf(b);
    if (!ta || !tb) return true;
    return filter_.ObjectsInteract(*ta, *tb);
}

// Bullet asks this when two boxes begin to overlap, so a pair refused here would not come back on
// a mere layer change.
bool BroadphasePairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const ObjectTag* ta = TagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ObjectTag* tb = TagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!ta || !tb) return true;
    return !CollisionFilter::NeverInteract(*ta, *tb);
}

}  // namespace engine::physics_detail

/*
 * Runs ray and sphere queries against a Bullet collision world and reports hits per collider
 * instead of per body. A ray is first cut to the broadphase's bounds, then the broadphase hands
 * over the objects whose boxes the segment crosses. The tag on each object tells a lone collider
 * from a body, whose compound children are then tested one by one. The filter is asked before a
 * shape gets its ray test, so refused colliders cost little. Ray hits travel as fractions of the
 * clipped segment and become distances only when a hit is stored.
 */
#include "physics/SceneQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::physics_detail {

namespace {

// The segment as the broadphase walks it: every collision object whose AABB it crosses is processed.
struct SegmentCallback : btBroadphaseRayCallback {
    // The two ends must differ, since a zero vector has no direction to normalize; the callers
    // first drop rays whose clipped length is not above 0.
    SegmentCallback(const btVector3& from, const btVector3& to) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero, and counts as positive in m_signs.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // With dir at unit length this is the segment's length: from (0, 0, 0) to (3, 0, 4), dir
        // is (0.6, 0, 0.8) and the result is 1.8 + 3.2 = 5.
        m_lambda_max = dir.dot(to - from);
    }
};

struct BroadphaseRay final : SegmentCallback {
    std::function<void(const btCollisionObject*)> visit;

    BroadphaseRay(const btVector3& from, const btVector3& to, std::function<void(const btCollisionObject*)> fn)
        : SegmentCallback(from, to), visit(std::move(fn)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Nearest hit of the ray on one shape.
struct ShapeRay final : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    bool hit = false;

    explicit ShapeRay(btScalar maxFraction) {
        // Starting from the caller's limit instead of 1 makes Bullet drop whatever lies beyond a
        // hit already found on another shape.
        m_closestHitFraction = maxFraction;
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        // The returned fraction is the limit Bullet goes on with, so a farther hit must hand back
        // the old one unchanged.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = r.m_hitNormalLocal;  // world space for both convex and concave shapes
        hit = true;
        return r.m_hitFraction;
    }
};

// Cast's closest-only pass in one callback: the same objects in the same order, each shape tested against
// the nearest hit so far exactly as there, so the same hit wins (on a tie, the first one the broadphase
// reaches), without a type-erased visitor or a hit list to allocate per ray.
struct NearestRay final : SegmentCallback {
    // filter and hit are references to the caller's objects and must outlive the broadphase walk.
    const QueryFilter& filter;
    const btVector3 origin, to;
    const btScalar length;
    const btTransform fromT, toT;
    // Fraction of the segment, not a distance: 1 is the far end, and it shrinks with each accepted
    // hit.
    btScalar best = 1;
    QueryHit& hit;
    bool found = false;

    NearestRay(const btVector3& o, const btVector3& t, btScalar len, const QueryFilter& f, QueryHit& h)
        : SegmentCallback(o, t),
          filter(f),
          origin(o),
          to(t),
          length(len),
          fromT(btQuaternion::getIdentity(), o),
          toT(btQuaternion::getIdentity(), t),
          hit(h) {}

    void Test(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& world,
              ColliderRecord* c) {
        // The callback starts at the best fraction so far, so a reported hit can overwrite the
        // stored one without another comparison.
        ShapeRay cb(best);
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), shape, world, cb);
        if (!cb.hit) return;
        // The fraction gives both point and distance: 0.25 on a segment of length 20 is a hit at
        // distance 5.
        hit = QueryHit{c, origin + (to - origin) * cb.m_closestHitFraction, cb.normal.normalized(),
                       cb.m_closestHitFraction * length};
        best = cb.m_closestHitFraction;
        found = true;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = TagOf(obj);
        // Objects without a tag belong to no collider record and are passed over; returning true
        // goes on to the next object.
        if (!tag) return true;
        if (tag->kind == ObjectTag::Kind::Collider) {
            if (filter.Accepts(*tag->collider))
                Test(obj, obj->getCollisionShape(), obj->getWorldTransform(), tag->collider);
            return true;
        }
        // Skips the ignored body before its children are visited. Any tag that gets here is taken
        // to be a body with a compound.
        if (filter.ignoreBody && tag->body == filter.ignoreBody) return true;
        const btCompoundShape* compound = tag->body->compound.get();
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            ColliderRecord* c = ColliderOfShape(child);
            if (c && filter.Accepts(*c))
                Test(obj, child, obj->getWorldTransform() * compound->getChildTransform(i), c);
        }
        return true;
    }
};

// Gathers the colliders a probe object touches. The same collider may be added once per contact
// point, so the caller has to remove duplicates.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const QueryFilter& filter;
    std::vector<ColliderRecord*>& out;

    OverlapCollector(const btCollisionObject* s, const QueryFilter& f, std::vector<ColliderRecord*>& o)
        : self(s), filter(f), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag) return false;
        if (tag->kind == ObjectTag::Kind::Collider) return filter.Accepts(*tag->collider);
        // A body passes as a whole here because its children may differ in layer and trigger
        // setting; addSingleResult filters them singly.
        return !filter.ignoreBody || tag->body != filter.ignoreBody;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The probe can arrive as either of the two wrappers, so the other one is picked by
        // comparing with self.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        ColliderRecord* c = ResolveCollider(other);
        // Bullet can also report points that are still apart; only a distance of 0 or less is
        // touching or overlapping.
        if (c && cp.getDistance() <= 0 && filter.Accepts(*c)) out.push_back(c);
        return 0;
    }
};

}  // namespace

bool QueryFilter::Accepts(const ColliderRecord& c) const {
    if (!c.inWorld) return false;
    if (ignoreBody && c.body == ignoreBody) return false;
    const int layer = c.desc.layer;
    // The range check has to come before the shift, which is undefined for a negative or too large
    // count. Layer 3 with mask 8 passes, as 8 >> 3 is 1; layer 2 gives 2, whose lowest bit is 0.
    if (layer < 0 || layer >= kLayerCount || !(layerMask >> layer & 1u)) return false;
    return hitTriggers || !c.desc.isTrigger;
}

// Intersects the ray with the broadphase's box one axis at a time, keeping the span [tmin, tmax]
// that lies inside on all of them. Only the far end is cut; the origin stays, so distances still
// count from it. With x bounds of -11 to 11 after widening, an origin at x = -21 and direction +x,
// the span is 10 to 32, and a maxDistance of 1000 becomes 32.
bool SceneQuery::ClipRay(const btVector3& origin, const btVector3& dir, btScalar& maxDistance) const {
    btVector3 lo, hi;
    world_.getBroadphase()->getBroadphaseAabb(lo, hi);
    lo -= btVector3(1, 1, 1);
    hi += btVector3(1, 1, 1);
    btScalar tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Almost parallel to this pair of planes: dividing would blow up, and the ray is either
        // between them all along or misses.
        if (std::fabs(dir[i]) < btScalar(1e-12)) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        btScalar t1 = (lo[i] - origin[i]) / dir[i], t2 = (hi[i] - origin[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
    }
    // tmin starts at 0, so a box wholly behind the origin gives a negative tmax and counts as a
    // miss.
    if (tmax < tmin) return false;
    maxDistance = tmax;
    return maxDistance > 0;
}

// Adds to out without clearing it in the all-hits mode; with closestOnly, out ends up with the
// nearest hit alone. dir must have unit length, or fraction times length would not be a distance.
void SceneQuery::Cast(const btVector3& origin, const btVector3& dir, btScalar length, const QueryFilter& filter,
                      bool closestOnly, std::vector<QueryHit>& out) const {
    const btVector3 to = origin + dir * length;
    const btTransform fromT(btQuaternion::getIdentity(), origin);
    const btTransform toT(btQuaternion::getIdentity(), to);
    btScalar best = 1;

    auto test = [&](const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& world,
                    ColliderRecord* c) {
        // For all hits each shape gets the full segment; for the closest, the shrinking best
        // fraction lets only nearer hits through, so assign can replace the old one.
        ShapeRay cb(closestOnly ? best : btScalar(1));
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), shape, world, cb);
        if (!cb.hit) return;
        QueryHit h{c, origin + (to - origin) * cb.m_closestHitFraction, cb.normal.normalized(),
                   cb.m_closestHitFraction * length};
        if (closestOnly) {
            best = cb.m_closestHitFraction;
            out.assign(1, h);
        } else {
            out.push_back(h);
        }
    };

    BroadphaseRay ray(origin, to, [&](const btCollisionObject* obj) {
        const ObjectTag* tag = TagOf(obj);
        if (!tag) return;
        if (tag->kind == ObjectTag::Kind::Collider) {
            if (filter.Accepts(*tag->collider)) test(obj, obj->getCollisionShape(), obj->getWorldTransform(), tag->collider);
            return;
        }
        if (filter.ignoreBody && tag->body == filter.ignoreBody) return;
        const btCompoundShape* compound = tag->body->compound.get();
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            ColliderRecord* c = ColliderOfShape(child);
            if (c && filter.Accepts(*c))
                test(obj, child, obj->getWorldTransform() * compound->getChildTransform(i), c);
        }
    });
    world_.getBroadphase()->rayTest(origin, to, ray);
}

void SceneQuery::RayAll(const btVector3& origin, const btVector3& dir, btScalar maxDistance,
                        const QueryFilter& filter, std::vector<QueryHit>& out) const {
    out.clear();
    if (!ClipRay(origin, dir, maxDistance)) return;
    Cast(origin, dir, maxDistance, filter, false, out);
    // The broadphase does not deliver by distance. Breaking ties by id keeps the order the same
    // from run to run.
    std::sort(out.begin(), out.end(), [](const QueryHit& a, const QueryHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->id < b.collider->id;
    });
}

bool SceneQuery::RayClosest(const btVector3& origin, const btVector3& dir, btScalar maxDistance,
                            const QueryFilter& filter, QueryHit& out) const {
    if (!ClipRay(origin, dir, maxDistance)) return false;
    std::vector<QueryHit> hits;
    Cast(origin, dir, maxDistance, filter, true, hits);
    if (hits.empty()) return false;
    // Reached only with a hit, so out keeps its old value on a miss.
    out = hits.front();
    return true;
}

bool SceneQuery::NearestHit(const btVector3& origin, const btVector3& dir, btScalar maxDistance,
                            const QueryFilter& filter, QueryHit& out) const {
    if (!ClipRay(origin, dir, maxDistance)) return false;
    QueryHit hit;
    // The far end is computed just as Cast does it, which the bit-equal result depends on. The hit
    // goes to a local first, leaving out untouched on a miss.
    NearestRay ray(origin, origin + dir * maxDistance, maxDistance, filter, hit);
    world_.getBroadphase()->rayTest(origin, ray.to, ray);
    if (ray.found) out = hit;
    return ray.found;
}

void SceneQuery::OverlapSphere(const btVector3& center, btScalar radius, const QueryFilter& filter,
                               std::vector<ColliderRecord*>& out) const {
    out.clear();
    // A negative radius becomes 0, a point probe. Shape and probe live on the stack and are never
    // added to the world.
    btSphereShape sphere(std::max(radius, btScalar(0)));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    OverlapCollector collector(&probe, filter, out);
    world_.contactTest(&probe, collector);
    // Sorting by id puts repeats side by side, which unique needs: contacts on ids 7, 3, 7 become
    // 3, 7, 7 and then 3, 7.
    std::sort(out.begin(), out.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace engine::physics_detail

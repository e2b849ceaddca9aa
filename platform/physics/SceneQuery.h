#pragma once
// Ray and overlap queries over the world's colliders. Each collider is tested on its own shape, so the
// layer mask and trigger choice apply per collider even inside a body's compound.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "physics/PhysicsRecords.h"

namespace engine::physics_detail {

struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    bool hitTriggers = false;
    const BodyRecord* ignoreBody = nullptr;  // a body's own colliders, e.g. for its wheels

    bool Accepts(const ColliderRecord& c) const;
};

struct QueryHit {
    ColliderRecord* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    btScalar distance = 0;
};

class SceneQuery {
public:
    explicit SceneQuery(btCollisionWorld& world) : world_(world) {}

    // One hit per collider, nearest first (ties by collider id). Rays starting inside a convex collider do
    // not hit it; triangle meshes are hit from their front side only.
    void RayAll(const btVector3& origin, const btVector3& unitDir, btScalar maxDistance, const QueryFilter& filter,
                std::vector<QueryHit>& out) const;
    bool RayClosest(const btVector3& origin, const btVector3& unitDir, btScalar maxDistance,
                    const QueryFilter& filter, QueryHit& out) const;
    // RayClosest's hit, bit for bit, at less cost per ray: what every wheel casts every step.
    bool NearestHit(const btVector3& origin, const btVector3& unitDir, btScalar maxDistance,
                    const QueryFilter& filter, QueryHit& out) const;
    // Colliders touching or inside the sphere, by id.
    void OverlapSphere(const btVector3& center, btScalar radius, const QueryFilter& filter,
                       std::vector<ColliderRecord*>& out) const;

private:
    // Ray length limited to the populated part of the world, keeping Bullet's fractions precise for
    // "infinite" rays; false when the ray misses that region entirely.
    bool ClipRay(const btVector3& origin, const btVector3& unitDir, btScalar& maxDistance) const;
    void Cast(const btVector3& origin, const btVector3& unitDir, btScalar length, const QueryFilter& filter,
              bool closestOnly, std::vector<QueryHit>& out) const;

    btCollisionWorld& world_;
};

}  // namespace engine::physics_detail

#pragma once
// Which pairs interact, in one place for Bullet's broadphase and narrowphase, the contact tracker and the
// wheels. The rules: no pair within one body; two static colliders never meet; a
// pair with a trigger needs a moving (kinematic or dynamic) body on one side; a solid pair needs a dynamic
// body on one side; and the layer matrix must allow the two layers.
#include <btBulletDynamicsCommon.h>

#include "physics/LayerMatrix.h"
#include "physics/PhysicsRecords.h"

namespace engine::physics_detail {

class CollisionFilter {
public:
    LayerMatrix layers;

    bool CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const;
    // Coarse test on whole collision objects: true if some pair of their colliders may interact.
    bool ObjectsInteract(const ObjectTag& a, const ObjectTag& b) const;
    // Pairs that no later change of layers or body type can make interact (kept out of the pair cache).
    static bool NeverInteract(const ObjectTag& a, const ObjectTag& b);

    // Bullet's process-wide hooks (compound child filtering, material combining). Idempotent.
    static void InstallBulletCallbacks();
};

// Re-checks the rules every step, so layer or body type changes take effect on existing pairs.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const CollisionFilter& filter)
        : btCollisionDispatcher(config), filter_(filter) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const CollisionFilter& filter_;
};

class BroadphasePairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace engine::physics_detail

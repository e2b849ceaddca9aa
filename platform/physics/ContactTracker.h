#pragma once
// Turns the contact manifolds Bullet leaves after a step into enter / stay / exit events per collider pair,
// in a fixed order (by collider ids), by comparing with the pairs seen the step before.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "physics/CollisionFilter.h"
#include "physics/PhysicsRecords.h"
#include "physics/PhysicsTypes.h"

namespace engine::physics_detail {

class ContactTracker {
public:
    // Solid pairs count as touching within this separation; triggers need overlap.
    static constexpr float kContactOffset = 0.01f;

    void Update(btDispatcher& dispatcher, const CollisionFilter& filter);
    // Drops a collider's pairs without exit events (disabled or destroyed colliders).
    void Forget(const ColliderRecord* collider);
    void Clear();

    const std::vector<ContactEvent>& Events() const { return events_; }
    const std::vector<ContactPoint>& Contacts() const { return contacts_; }

private:
    struct Pair {
        std::uint64_t key = 0;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool trigger = false;
    };
    struct Sample {
        std::uint64_t key;
        std::uint32_t order;
        ColliderRecord* a;
        ColliderRecord* b;
        bool trigger;
        bool hasPoint;
        ContactPoint point;
        btVector3 impulseOnA;
    };

    void Emit(ContactEventType type, const Pair& p, const btVector3& impulse, std::uint32_t first,
              std::uint32_t count);

    std::vector<Pair> previous_;  // sorted by key
    std::vector<Pair> current_;
    std::vector<Sample> samples_;
    std::vector<ContactEvent> events_;
    std::vector<ContactPoint> contacts_;
};

}  // namespace engine::physics_detail

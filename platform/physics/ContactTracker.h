#pragma once
// Turns the contact manifolds Bullet leaves after a step into enter / stay / exit events per collider pair,
// in a fixed order (by collider ids), by comparing with the pairs seen the step before.
//
// A manifold whose two objects slept through the whole step was not touched by Bullet, so it still holds
// the pairs it held when last read: those are kept as they were instead of being sampled and sorted again.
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

    // bodiesSlept: no body was active when the step began nor is awake now.
    void Update(btDispatcher& dispatcher, const CollisionFilter& filter, bool bodiesSlept);
    // Drops a collider's pairs without exit events (disabled or destroyed colliders).
    void Forget(const ColliderRecord* collider);
    void Clear();

    const std::vector<ContactEvent>& Events() const { return events_; }
    const std::vector<ContactPoint>& Contacts() const { return contacts_; }

private:
    struct Pair {
        std::uint64_t key = 0;  // collider ids: A's in the high word, B's in the low
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        // What an event of the pair reads from the records, which a record keeps for its life: its body's id,
        // and the velocity it stands for (null for none or a static body's, which count as zero).
        const btVector3* velocityA = nullptr;
        const btVector3* velocityB = nullptr;
        BodyId bodyA = kNoBody;
        BodyId bodyB = kNoBody;
        bool trigger = false;
        bool quiet = false;  // from a manifold that slept through the step: both bodies asleep, no samples
    };
    // An object of a manifold as last read: its tag, and what the tag said (a record's tag never changes).
    struct Side {
        const void* tag = nullptr;
        BodyRecord* body = nullptr;  // a body object's own body
        bool collider = false;
    };
    // What one manifold gave when it was last read: pairs [first, first + count) of the pair pool.
    struct Seen {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* object0 = nullptr;
        const btCollisionObject* object1 = nullptr;
        Side side0;
        Side side1;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        bool quiet = false;  // its pairs were kept this step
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

    static bool SleptThroughStep(const btCollisionObject* o, const Side& last);
    static Side SideOf(const btCollisionObject* o);
    static Pair MakePair(std::uint64_t key, ColliderRecord* a, ColliderRecord* b, bool trigger);
    void Emit(ContactEventType type, const Pair& p, const btVector3& impulse, std::uint32_t first,
              std::uint32_t count);
    void Read(const btPersistentManifold& m, const CollisionFilter& filter, std::uint32_t& order);
    void KeepQuietPairs();
    void MakePrevious();
    void CompactPool();
    // True when every manifold is one read before that slept through this step, at the same place.
    bool AllQuietAsBefore(const btDispatcher& dispatcher, bool bodiesSlept) const;

    std::vector<Pair> previous_;  // sorted by key
    std::vector<Pair> current_;
    std::vector<std::pair<std::size_t, std::size_t>> ranges_;  // samples of each pair of current_
    std::vector<Seen> seen_;  // by manifold index, as of the last step
    std::vector<Pair> seenPairs_;  // the pool seen_ points into
    std::vector<Pair> seenPairsNext_;  // where it is compacted
    // The manifolds kept this step, and the sorted list of their pairs with the manifolds it came from:
    // while the same manifolds stay quiet in the same order, the sorted list stands.
    std::vector<const btPersistentManifold*> quietManifolds_;
    std::vector<const btPersistentManifold*> quietSortedFrom_;
    std::vector<Pair> quietSorted_;
    bool allQuiet_ = false;  // the last step's pairs were all kept ones: previous_ is quietSorted_
    // While the kept pairs stand, the last step's pairs are held in two parts, the kept ones (quietSorted_,
    // as of previousVersion_) and the others, and previous_ is made from them only when something needs it.
    std::uint64_t quietVersion_ = 0;  // counts the changes of quietSorted_
    std::uint64_t previousVersion_ = ~std::uint64_t{0};
    std::vector<Pair> previousSampled_;
    bool previousMade_ = true;
    std::vector<Sample> samples_;
    std::vector<ContactEvent> events_;
    std::vector<ContactPoint> contacts_;
};

}  // namespace engine::physics_detail

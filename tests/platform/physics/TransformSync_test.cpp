// Code that moves, turns or scales a Transform, directly or through any of its parents, reaches the world at
// the next sync; the physics' own write-back and writes that leave the pose as it was do not count as moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using namespace engine;

// Builds small parent and child hierarchies and reads back where the world has put their
// colliders. A write to a Transform shows in those bounds only after a sync or a step, so the
// tests do one of them before they look.
class TransformSyncTest : public PhysicsFixture {
protected:
    // A plain object holding a child, which gets the components.
    GameObject* Holder(const char* name, Vector3 position) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(position);
        return go;
    }
    // The false keeps the local pose rather than the world one when the parent is set, so the
    // position given is an offset from the parent.
    GameObject* ChildBox(GameObject* parent, const char* name, Vector3 local, Vector3 size) {
        auto* go = Box(name, {}, size);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->set_localPosition(local);
        return go;
    }
    // The object must carry a collider, as the result of the lookup is used unchecked.
    static Bounds BoundsOf(GameObject* go) { return go->GetComponent<Collider>()->bounds(); }
};

// The move is handed both transforms, but a test without a parent passes null for the first, so
// its moves must leave that one alone.
struct StaticMove {
    const char* name;
    std::function<void(Transform* parent, Transform* self)> move;
    Vector3 center, size;  // the collider's world box afterwards
};

TEST_F(TransformSyncTest, AStaticColliderFollowsEveryWriteToItselfOrAnAncestor) {
    // The post starts at (10, 1, 0), one above its holder. Doubling the holder's scale doubles
    // that offset as well as the box, giving y 2 and size 2. A quarter turn about z swings the
    // offset from (0, 1) to (-1, 0), giving (9, 0, 0). Losing the parent with the local pose kept
    // turns (0, 1, 0) into a world position.
    const StaticMove moves[] = {
        {"parent translated", [](Transform* p, Transform*) { p->Translate({2, 0, 0}); }, {12, 1, 0}, {1, 1, 1}},
        {"parent scaled", [](Transform* p, Transform*) { p->set_localScale({2, 2, 2}); }, {10, 2, 0}, {2, 2, 2}},
        {"parent turned", [](Transform* p, Transform*) { p->set_rotation(Quaternion::Euler(0, 0, 90)); },
         {9, 0, 0}, {1, 1, 1}},
        {"itself moved locally", [](Transform*, Transform* t) { t->set_localPosition({0, 3, 0}); }, {10, 3, 0},
         {1, 1, 1}},
        {"reparented, local pose kept", [](Transform*, Transform* t) { t->SetParent(nullptr, false); },
         {0, 1, 0}, {1, 1, 1}},
    };
    for (const StaticMove& m : moves) {
        SCOPED_TRACE(m.name);
        auto* holder = Holder("Holder", {10, 0, 0});
        auto* post = ChildBox(holder, "Post", {0, 1, 0}, {1, 1, 1});
        // This first sync settles the post at its starting place, so the second has to detect the
        // move itself and not merely place a new collider.
        Physics::SyncTransforms();
        m.move(holder->transform(), post->transform());
        Physics::SyncTransforms();
        const Bounds b = BoundsOf(post);
        EXPECT_NEAR(b.center.x, m.center.x, 1e-4f);
        EXPECT_NEAR(b.center.y, m.center.y, 1e-4f);
        EXPECT_NEAR(b.center.z, m.center.z, 1e-4f);
        EXPECT_NEAR(b.size().x, m.size.x, 1e-4f);
        EXPECT_NEAR(b.size().y, m.size.y, 1e-4f);
        // The post goes separately because the reparenting case has taken it out from under the
        // holder.
        DestroyImmediate(post);
        DestroyImmediate(holder);
    }
}

TEST_F(TransformSyncTest, ABodyUnderAPlainParentIsTeleportedWhenTheParentMoves) {
    auto* holder = Holder("Holder", {0, 0, 0});
    auto* crate = ChildBox(holder, "Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = Body(crate, 1, false);
    Steps(1);
    // Nothing is written to the crate itself: its world z becomes 7 only through the holder. Its y
    // must still be 5 after both steps, so the teleport may not disturb the other axes.
    holder->transform()->Translate({0, 0, 7});
    Steps(1);
    EXPECT_NEAR(rb->position().z, 7.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
}

TEST_F(TransformSyncTest, AChildColliderOfABodyFollowsItsLocalPose) {
    auto* cart = Box("Cart", {0, 5, 0}, {2, 0.5f, 2});
    Body(cart, 1, false)->set_isKinematic(true);
    auto* arm = ChildBox(cart, "Arm", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    Physics::SyncTransforms();
    EXPECT_NEAR(BoundsOf(arm).center.y, 6.0f, 1e-4f);
    // The cart stays where it is, so only the arm's place relative to the body changes: 5 + 2
    // gives y 7, and z becomes 1.
    arm->transform()->set_localPosition({0, 2, 1});
    Physics::SyncTransforms();
    EXPECT_NEAR(BoundsOf(arm).center.y, 7.0f, 1e-4f);
    EXPECT_NEAR(BoundsOf(arm).center.z, 1.0f, 1e-4f);
}

TEST_F(TransformSyncTest, AFallingBodysColliderStillFollowsCodeThatScalesOrMovesItBetweenSteps) {
    const StaticMove moves[] = {
        {"scaled", [](Transform*, Transform* t) { t->set_localScale({2, 2, 2}); }, {0, 0, 0}, {2, 2, 2}},
        {"moved", [](Transform*, Transform* t) { t->set_position({5, 20, 0}); }, {5, 20, 0}, {1, 1, 1}},
    };
    for (const StaticMove& m : moves) {
        SCOPED_TRACE(m.name);
        auto* crate = Box("Crate", {0, 30, 0}, {1, 1, 1});
        Body(crate);
        Steps(5);  // falling: the physics writes its pose back every step
        m.move(nullptr, crate->transform());
        // The height is read after the move but before the sync, so a sync that put the physics'
        // own pose back over the written one would be caught.
        const float y = crate->transform()->position().y;
        Physics::SyncTransforms();
        const Bounds b = BoundsOf(crate);
        EXPECT_NEAR(b.center.x, m.center.x, 1e-4f);
        // A zero here means the height depends on how far the crate fell, so it is compared only
        // with the value read above.
        if (m.center.y != 0) {
            EXPECT_NEAR(b.center.y, m.center.y, 1e-4f);
        }
        EXPECT_NEAR(b.center.y, y, 1e-4f);
        EXPECT_NEAR(b.size().x, m.size.x, 1e-4f);
        EXPECT_NEAR(b.size().y, m.size.y, 1e-4f);
        // One more step writes the body's pose back, and the scale set by code must outlast it.
        Steps(1);
        EXPECT_NEAR(BoundsOf(crate).size().x, m.size.x, 1e-4f);
        Destroy(crate);
        Steps(1);
    }
}

TEST_F(TransformSyncTest, AColliderTakenOutFromUnderItsBodyKeepsItsPlaceWhileTheBodyMoves) {
    auto* cart = Box("Cart", {0, 5, 0}, {2, 0.5f, 2});
    Body(cart, 1, false)->set_isKinematic(true);
    auto* arm = ChildBox(cart, "Arm", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    Physics::SyncTransforms();
    arm->transform()->SetParent(nullptr);  // still moves with the body it joined, but is no longer below it
    Physics::SyncTransforms();
    // The arm's own Transform is not touched here. To stay at x 0 while its body goes to 20, its
    // offset from the body has to change from (0, 1, 0) to (-20, 1, 0); kept as it was, it would
    // carry the arm along to x 20.
    cart->transform()->set_position({20, 5, 0});
    Physics::SyncTransforms();
    EXPECT_NEAR(BoundsOf(cart).center.x, 20.0f, 1e-4f);
    EXPECT_NEAR(BoundsOf(arm).center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(BoundsOf(arm).center.y, 6.0f, 1e-4f);
}

TEST_F(TransformSyncTest, WritesThatLeaveThePoseAsItWasDoNotWakeASleepingBody) {
    Ground();
    auto* rb = RestingCrate();
    // Without a body already asleep, the check after the unchanged writes would say nothing.
    ASSERT_TRUE(rb->IsSleeping());
    auto* crate = rb->gameObject();
    crate->transform()->set_position(crate->transform()->position());
    crate->transform()->set_rotation(crate->transform()->rotation());
    Steps(1);
    EXPECT_TRUE(rb->IsSleeping());
    // A real move must still wake it; otherwise a sync that ignored every write would pass the
    // check above.
    crate->transform()->Translate({0, 1, 0});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
}

}  // namespace
}  // namespace physics_test

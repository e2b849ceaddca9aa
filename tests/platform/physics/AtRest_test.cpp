// Bodies and colliders that have come to rest are checked cheaply; a field written directly on one of them
// still reaches the world at the next step.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "physics/CapsuleCollider.h"

namespace physics_test {
namespace {

using namespace engine;

class AtRestTest : public PhysicsFixture {};

struct ShapeWrite {
    const char* name;
    std::function<Collider*(GameObject*)> add;
    std::function<void(Collider*)> write;
    Vector3 size, shift;  // of the collider's world box afterwards: its size, and how far its centre moved
};

TEST_F(AtRestTest, AShapeFieldWrittenOnACrateAtRestReachesTheWorld) {
    const ShapeWrite writes[] = {
        {"box size", [](GameObject* g) -> Collider* { return g->AddComponent<BoxCollider>(); },
         [](Collider* c) { static_cast<BoxCollider*>(c)->size = {2, 1, 3}; }, {2, 1, 3}, {}},
        {"box centre", [](GameObject* g) -> Collider* { return g->AddComponent<BoxCollider>(); },
         [](Collider* c) { static_cast<BoxCollider*>(c)->center = {0, 0, 0.25f}; }, {1, 1, 1}, {0, 0, 0.25f}},
        {"sphere radius", [](GameObject* g) -> Collider* { return g->AddComponent<SphereCollider>(); },
         [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 0.75f; }, {1.5f, 1.5f, 1.5f}, {}},
        {"capsule height", [](GameObject* g) -> Collider* { return g->AddComponent<CapsuleCollider>(); },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 3.0f; }, {1, 3, 1}, {}},
        {"capsule direction", [](GameObject* g) -> Collider* { return g->AddComponent<CapsuleCollider>(); },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 0; }, {2, 1, 1}, {}},
    };
    Ground();
    float x = 0;
    for (const ShapeWrite& w : writes) {
        SCOPED_TRACE(w.name);
        auto* crate = GameObject::Create("Crate");
        crate->transform()->set_position({x += 10, 1, 0});
        Collider* c = w.add(crate);
        auto* rb = Body(crate, 1);
        Steps(200);
        ASSERT_TRUE(rb->IsSleeping());
        Physics::SyncTransforms();  // settled: the next check finds nothing changed
        const Vector3 before = c->bounds().center;
        w.write(c);
        Physics::SyncTransforms();
        const Bounds b = c->bounds();
        // Within a hundredth: a capsule on its end rests a little tilted.
        EXPECT_NEAR(b.size().x, w.size.x, 1e-2f);
        EXPECT_NEAR(b.size().y, w.size.y, 1e-2f);
        EXPECT_NEAR(b.size().z, w.size.z, 1e-2f);
        EXPECT_NEAR(b.center.x - before.x, w.shift.x, 1e-3f);
        EXPECT_NEAR(b.center.y - before.y, w.shift.y, 1e-3f);
        EXPECT_NEAR(b.center.z - before.z, w.shift.z, 1e-3f);
    }
}

TEST_F(AtRestTest, TheTriggerFieldOfAColliderAtRestReachesTheWorld) {
    Ground();
    auto* rb = RestingCrate();
    ASSERT_TRUE(rb->IsSleeping());
    auto* crate = rb->gameObject();
    auto* box = crate->GetComponent<BoxCollider>();
    box->isTrigger = true;  // nothing holds it up any more
    rb->WakeUp();
    Steps(25);
    EXPECT_LT(crate->transform()->position().y, -0.5f);
}

TEST_F(AtRestTest, BodyFieldsWrittenOnABodyAtRestReachTheWorld) {
    Ground();
    auto* rb = RestingCrate();
    ASSERT_TRUE(rb->IsSleeping());
    auto* crate = rb->gameObject();
    const float inertia = rb->inertiaTensor().x;
    rb->mass = 4;
    Steps(1);
    EXPECT_NEAR(rb->inertiaTensor().x, 4 * inertia, 1e-4f);
    // Kinematic, it stays where it is with nothing under it.
    rb->isKinematic = true;
    crate->GetComponent<BoxCollider>()->isTrigger = true;
    rb->WakeUp();
    Steps(25);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 1e-3f);
}

struct SceneWrite {
    const char* name;
    std::function<void(GameObject* crate, GameObject* post)> write;
    // After the write and one step: the crate's body where the write put it, a ray down at the post.
    Vector3 crateAt;
    bool postHitByDefaultRay;
};

// With nothing else in the scene written, a pass finds the settled things by their fields alone; a write to
// a Transform or a layer, anywhere in a hierarchy, must still make it look.
TEST_F(AtRestTest, TransformAndLayerWritesOnThingsAtRestReachTheWorld) {
    const SceneWrite writes[] = {
        {"crate moved", [](GameObject* crate, GameObject*) { crate->transform()->set_position({-6, 0.5f, 0}); },
         {-6, 0.5f, 0}, true},
        {"post's parent moved",
         [](GameObject*, GameObject* post) { post->transform()->parent()->set_localPosition({0, 0, 10}); },
         {0, 0.5f, 0}, false},
        {"post's layer set", [](GameObject*, GameObject* post) { post->set_layer(2); }, {0, 0.5f, 0}, false},
        {"nothing", [](GameObject*, GameObject*) {}, {0, 0.5f, 0}, true},
    };
    Ground();
    for (const SceneWrite& w : writes) {
        SCOPED_TRACE(w.name);
        auto* holder = GameObject::Create("Holder");
        auto* post = Box("Post", {6, 0.5f, 0}, {1, 1, 1});  // static, under a parent
        post->transform()->SetParent(holder->transform());
        auto* rb = RestingCrate();
        ASSERT_TRUE(rb->IsSleeping());
        auto* crate = rb->gameObject();
        Steps(2);  // settled, with no scene write since
        w.write(crate, post);
        Steps(1);
        const Vector3 p = rb->position();
        EXPECT_NEAR(p.x, w.crateAt.x, 1e-2f);
        EXPECT_NEAR(p.y, w.crateAt.y, 1e-2f);
        EXPECT_NEAR(p.z, w.crateAt.z, 1e-2f);
        RaycastHit hit;
        const bool hitPost = Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit) && hit.collider->gameObject() == post;
        EXPECT_EQ(hitPost, w.postHitByDefaultRay);
        Destroy(crate);
        Destroy(holder);
        Steps(1);
    }
}

struct RestingAsk {
    const char* name;
    std::function<void(Rigidbody* crate)> ask;
    bool lifts;  // the crate rises off the ground in that one step
};

// A world that has been at rest for a while steps without looking at each sleeper; whatever is asked of a
// sleeper, or of the world, must still be answered in the very next step.
TEST_F(AtRestTest, AWorldLongAtRestAnswersWhatIsAskedOfItInTheNextStep) {
    const RestingAsk asks[] = {
        {"impulse", [](Rigidbody* rb) { rb->AddForce({0, 6, 0}, ForceMode::Impulse); }, true},
        {"force", [](Rigidbody* rb) { rb->AddForce({0, 300, 0}); }, true},
        {"velocity", [](Rigidbody* rb) { rb->set_velocity({0, 6, 0}); }, true},
        {"move position", [](Rigidbody* rb) { rb->MovePosition({0, 3, 0}); }, true},
        {"a box dropped on it",
         [](Rigidbody*) {
             auto* box = GameObject::Create("Dropped");
             box->transform()->set_position({0, 1.52f, 0});
             box->AddComponent<BoxCollider>();
             box->AddComponent<Rigidbody>()->set_velocity({0, -4, 0});
         },
         false},
    };
    Ground();
    for (const RestingAsk& a : asks) {
        SCOPED_TRACE(a.name);
        auto* rb = RestingCrate();
        ASSERT_TRUE(rb->IsSleeping());
        auto* crate = rb->gameObject();
        Steps(5);  // long enough for the steps to stop looking
        const float before = crate->transform()->position().y;
        a.ask(rb);
        Steps(1);
        EXPECT_FALSE(rb->IsSleeping());
        if (a.lifts) {
            EXPECT_GT(crate->transform()->position().y - before, 0.02f);
        }
        for (auto* go : {crate, GameObject::Find("Dropped")})
            if (go) Destroy(go);
        Steps(1);
    }
}

}  // namespace
}  // namespace physics_test

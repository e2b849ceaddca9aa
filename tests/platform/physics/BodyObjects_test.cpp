#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BitRecords.h"
#include "physics/PhysicsWorld.h"

namespace physics_test {
namespace {

using namespace engine;

// Boxes, a ball and a capsule dropped on a ground in falls, a stack and a slide, with what the events below
// change; built with Bullet's own body objects or with ours.
struct Pile {
    PhysicsWorld world;
    std::vector<BodyId> bodies;
    std::vector<ColliderId> colliders;  // by body, its first
    ColliderId extra = kInvalidId;
    ColliderId sensor = kInvalidId;

    explicit Pile(bool plain) {
        world.SetPlainBodyObjects(plain);
        ColliderDesc ground;
        ground.position = {0, -0.5f, 0};
        ground.size = {80, 1, 80};
        world.CreateCollider(kNoBody, ground);
        // A stack of five, slightly off true so that it leans and settles.
        for (int i = 0; i < 5; ++i) Add({0.03f * i, 0.5f + 1.02f * i, -0.02f * i}, {}, Box({1, 1, 1}));
        // Two falls from height, one turned.
        Add({6, 8, 0}, {}, Box({1, 0.5f, 2}));
        Add({-6, 5, 1}, Quaternion::Euler(20, 35, 10), Box({0.7f, 0.7f, 0.7f}));
        // A slide: a flat crate thrown along the ground, and a ball rolling into the stack.
        Add({-10, 0.25f, 4}, {}, Box({1.5f, 0.5f, 1.5f}), {7, 0, -1});
        ColliderDesc ball;
        ball.shape = ColliderShape::Sphere;
        ball.radius = 0.4f;
        Add({0, 0.4f, -9}, {}, ball, {0, 0, 5});
        ColliderDesc capsule;
        capsule.shape = ColliderShape::Capsule;
        capsule.radius = 0.3f;
        capsule.height = 1.6f;
        capsule.direction = 2;
        Add({3, 2, 3}, Quaternion::Euler(0, 0, 15), capsule);
    }

    static ColliderDesc Box(Vector3 size) {
        ColliderDesc d;
        d.size = size;
        return d;
    }

    void Add(Vector3 position, Quaternion rotation, const ColliderDesc& c, Vector3 velocity = {}) {
        BodyDesc d;
        d.position = position;
        d.rotation = rotation;
        d.velocity = velocity;
        bodies.push_back(world.CreateBody(d));
        colliders.push_back(world.CreateCollider(bodies.back(), c));
    }
};

// Every pose and velocity, as bits, and the contacts reported.
std::vector<std::uint32_t> Readout(const Pile& p) {
    std::vector<std::uint32_t> out;
    for (BodyId b : p.bodies) {
        if (!p.world.IsValidBody(b)) continue;
        const Vector3 pos = p.world.GetPosition(b);
        const Quaternion q = p.world.GetRotation(b);
        const Vector3 v = p.world.GetVelocity(b), w = p.world.GetAngularVelocity(b);
        out.insert(out.end(),
                   {b.value, Bits(pos.x), Bits(pos.y), Bits(pos.z), Bits(q.x), Bits(q.y), Bits(q.z),
                    Bits(q.w), Bits(v.x), Bits(v.y), Bits(v.z), Bits(w.x), Bits(w.y), Bits(w.z)});
    }
    for (const ContactEvent& e : p.world.Events())
        out.insert(out.end(), {static_cast<std::uint32_t>(e.type), e.colliderA.value, e.colliderB.value,
                               e.contactCount, Bits(e.impulse.x), Bits(e.impulse.y), Bits(e.impulse.z)});
    for (const ContactPoint& c : p.world.Contacts())
        out.insert(out.end(), {Bits(c.point.x), Bits(c.point.y), Bits(c.point.z), Bits(c.separation)});
    return out;
}

struct Event {
    int step;
    const char* what;
    std::function<void(Pile&)> apply;
};

// Our compound and rigid body in slabs must step exactly as Bullet's own do, through every change a body's
// shape and state can go through.
TEST(BodyObjects, StepLikeBulletsOwnBitForBit) {
    const std::vector<Event> events = {
        {40, "the top of the stack gets a second box beside its first",
         [](Pile& p) {
             ColliderDesc d = Pile::Box({0.6f, 0.6f, 0.6f});
             d.center = {0.8f, 0, 0};
             p.extra = p.world.CreateCollider(p.bodies[4], d);
         }},
        {70, "the second box is turned and moved",
         [](Pile& p) {
             p.world.SetColliderPose(p.extra, {0, 0.1f, 0}, Quaternion::Euler(0, 30, 0));
         }},
        {90, "and taken off again", [](Pile& p) { p.world.DestroyCollider(p.extra); }},
        {100, "a trigger joins a falling box",
         [](Pile& p) {
             ColliderDesc d = Pile::Box({2, 2, 2});
             d.isTrigger = true;
             p.sensor = p.world.CreateCollider(p.bodies[5], d);
         }},
        {110, "the middle of the stack gets its centre of mass moved",
         [](Pile& p) {
             p.world.SetCenterOfMass(p.bodies[2], {0.2f, -0.1f, 0});
         }},
        {120, "the slid crate's collider is switched off and on",
         [](Pile& p) { p.world.SetColliderEnabled(p.colliders[7], false); }},
        {125, "", [](Pile& p) { p.world.SetColliderEnabled(p.colliders[7], true); }},
        {130, "a box is knocked",
         [](Pile& p) {
             p.world.AddForce(p.bodies[6], {0, 300, 80}, ForceMode::Impulse);
         }},
        {150, "the ball turns kinematic and is driven through the stack",
         [](Pile& p) { p.world.SetKinematic(p.bodies[8], true); }},
        {151, "",
         [](Pile& p) {
             p.world.MovePosition(p.bodies[8], {0, 0.6f, -0.5f});
         }},
        {160, "and dynamic again", [](Pile& p) { p.world.SetKinematic(p.bodies[8], false); }},
        {170, "a box is destroyed and two new ones fall in its place",
         [](Pile& p) {
             p.world.DestroyBody(p.bodies[6]);
             p.Add({-6, 3, 1}, {}, Pile::Box({0.5f, 0.5f, 0.5f}));
             p.Add({-6, 4, 1.2f}, {}, Pile::Box({0.8f, 0.4f, 0.8f}), {0, -2, 0});
         }},
        {190, "the capsule is placed elsewhere",
         [](Pile& p) {
             p.world.SetPosition(p.bodies[9], {3, 4, -3});
             p.world.SetRotation(p.bodies[9], Quaternion::Euler(40, 0, 0));
         }},
        {200, "the stack's base leaves the ground's layer rule",
         [](Pile& p) {
             p.world.SetColliderLayer(p.colliders[0], 8);
             p.world.SetLayerCollision(0, 8, false);
         }},
        {215, "", [](Pile& p) { p.world.SetLayerCollision(0, 8, true); }},
    };
    Pile plain(true), ours(false);
    std::size_t next = 0;
    std::string last = "none yet";
    for (int step = 0; step < 400; ++step) {
        while (next < events.size() && events[next].step == step) {
            events[next].apply(plain);
            events[next].apply(ours);
            if (*events[next].what) last = events[next].what;
            ++next;
        }
        plain.world.Step(0.02f);
        ours.world.Step(0.02f);
        ASSERT_EQ(Readout(ours), Readout(plain)) << "step " << step << ", last event: " << last;
    }
    // The scene did what it was built for: something lay on something, and the thrown crate moved.
    EXPECT_FALSE(ours.world.Contacts().empty());
    EXPECT_GT(ours.world.GetPosition(ours.bodies[7]).x, -9.0f);
}

}  // namespace
}  // namespace physics_test

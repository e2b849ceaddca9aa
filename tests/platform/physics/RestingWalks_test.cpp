// A world whose per-step walks visit only what moves (and the resting bodies a call or a world-wide change
// reached) must read, bit for bit and every step, as one that walks every body, through every change that
// can reach a parked car: hit, pushed, entered, landed on, moved or posed by code, made dynamic, its colliders
// added, posed, removed or made slippery, its layers changed, its wheels' inputs written, the step length or
// gravity changed, a car driving through its wheels' rays, a resting neighbour destroyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BitRecords.h"
#include "ChangeTimeline.h"
#include "WorldCar.h"
#include "physics/PhysicsWorld.h"

namespace physics_test {
namespace {

using namespace engine;

struct Car {
    BodyId body;
    WheelId wheels[4];
    ColliderId trigger;
};

// Three parked (kinematic, braked) cars on a ground box by a building: the one every change is made to, a
// neighbour that is left alone, and one destroyed late on; and what the changes bring.
struct Lot {
    PhysicsWorld world;
    ColliderId ground;
    Car parked, neighbour, doomed;
    ColliderId extra = kInvalidId;
    std::vector<BodyId> visitors;
    float dt = 0.02f;

    Car Park(Vector3 at, float yaw) {
        Car car;
        BodyDesc d;
        d.type = BodyType::Kinematic;
        d.mass = 1200;
        d.position = at;
        d.rotation = Quaternion::Euler(0, yaw, 0);  // askew: the pose does not come back exactly
        car.body = world.CreateBody(d);
        AddCarBoxAndWheels(world, car.body, car.wheels);
        for (WheelId w : car.wheels) world.SetBrakeTorque(w, 1500);
        ColliderDesc entry;
        entry.center = {-1.6f, 0.8f, 0};
        entry.size = {1.2f, 1.6f, 2.0f};
        entry.isTrigger = true;
        car.trigger = world.CreateCollider(car.body, entry);
        return car;
    }

    explicit Lot(bool walkEvery) {
        world.SetWalkEveryBody(walkEvery);
        ColliderDesc g;
        g.position = {0, -0.5f, 0};
        g.size = {120, 1, 120};
        ground = world.CreateCollider(kNoBody, g);
        ColliderDesc building;
        building.position = {8, 4, 0};
        building.size = {4, 8, 10};
        world.CreateCollider(kNoBody, building);
        parked = Park({0, 0, 0}, 33);
        neighbour = Park({-10, 0, 6}, -12);
        doomed = Park({-20, 0, -12}, 71);
    }

    BodyId Visitor(Vector3 at, Vector3 velocity, Vector3 size, float mass = 20) {
        BodyDesc d;
        d.position = at;
        d.velocity = velocity;
        d.mass = mass;
        const BodyId id = world.CreateBody(d);
        ColliderDesc c;
        c.size = size;
        world.CreateCollider(id, c);
        visitors.push_back(id);
        return id;
    }
};

// Everything a caller reads after a step, as bits: every body's pose, velocities, sleep and step-pose
// answers, every wheel, every event with its contacts, and the world's counts.
std::vector<std::uint32_t> Readout(const Lot& l) {
    const PhysicsWorld& w = l.world;
    std::vector<std::uint32_t> out;
    std::vector<BodyId> bodies = l.visitors;
    for (const Car* car : {&l.parked, &l.neighbour, &l.doomed}) bodies.push_back(car->body);
    for (BodyId b : bodies) {
        out.push_back(w.IsValidBody(b));
        Push(out, w.GetPosition(b));
        Push(out, w.GetRotation(b));
        Push(out, w.GetVelocity(b));
        Push(out, w.GetAngularVelocity(b));
        Vector3 ap, sp;
        Quaternion aq, sq;
        const bool awake = w.GetAwakePose(b, ap, aq);
        const auto taken = w.TakeStepPose(b, sp, sq);
        out.push_back(w.IsSleeping(b) * 2u + awake * 4u + w.AwakeAfterStep(b) + 8u * static_cast<unsigned>(taken));
        for (const Vector3& v : {ap, sp}) Push(out, v);
        for (const Quaternion& q : {aq, sq}) Push(out, q);
    }
    for (const Car* car : {&l.parked, &l.neighbour, &l.doomed})
        for (WheelId wheel : car->wheels) PushWheelHit(out, w, wheel);
    for (const ContactEvent& e : w.Events()) {
        out.insert(out.end(), {static_cast<std::uint32_t>(e.type), e.colliderA.value, e.colliderB.value,
                               e.bodyA.value, e.bodyB.value, e.contactCount});
        Push(out, e.relativeVelocity);
        Push(out, e.impulse);
        for (const ContactPoint& c : w.ContactsOf(e)) {
            Push(out, c.point);
            Push(out, c.normal);
            out.push_back(Bits(c.separation));
        }
    }
    out.push_back(static_cast<std::uint32_t>(w.AwakeAfterStepCount()));
    out.push_back(static_cast<std::uint32_t>(w.RestingCount()));
    return out;
}

// Visitors leave kVisit steps after they came, so that each change finds the parked car resting again.
constexpr int kVisit = 40;
const std::vector<Change<Lot>> kChanges = {
    {40, "a crate is thrown at its side",
     [](Lot& l) { l.Visitor({3, 0.9f, 0.5f}, {-8, 0, 0}, {0.5f, 0.5f, 0.5f}); }},
    {100, "a box walks into its entry trigger",
     [](Lot& l) { l.Visitor({-4, 0.5f, 0}, {3, 0, 0}, {0.4f, 0.4f, 0.4f}); }},
    {160, "a heavy box slides into its side and pushes",
     [](Lot& l) { l.Visitor({2.6f, 0.65f, 0}, {-6, 0, 0}, {0.6f, 0.6f, 0.6f}, 400); }},
    {220, "a box lands on its roof", [](Lot& l) { l.Visitor({0, 3, 0.3f}, {}, {0.5f, 0.3f, 0.5f}); }},
    // Along its right wheels, low enough to meet neither its body nor its trigger.
    {280, "a box slides under it, through its wheels' rays",
     [](Lot& l) {
         const Quaternion yaw = Quaternion::Euler(0, 33, 0);
         l.Visitor(yaw * Vector3(0.8f, 0.1f, 3), yaw * Vector3(0, 0, -8), {0.2f, 0.2f, 0.2f});
     }},
    {340, "only its getters are called",
     [](Lot& l) {
         const PhysicsWorld& w = l.world;
         Vector3 p;
         Quaternion q;
         (void)w.GetPosition(l.parked.body);
         (void)w.GetAwakePose(l.parked.body, p, q);
         (void)w.GetSprungMass(l.parked.wheels[0]);
         (void)w.GetColliderBounds(l.parked.trigger);
     }},
    {380, "it is placed elsewhere", [](Lot& l) { l.world.SetPosition(l.parked.body, {0, 0, -8}); }},
    {420, "it is moved along", [](Lot& l) { l.world.MovePosition(l.parked.body, {0, 0, -8.4f}); }},
    {460, "it is turned along",
     [](Lot& l) { l.world.MoveRotation(l.parked.body, Quaternion::Euler(0, 40, 0)); }},
    {500, "it is handed the pose it holds",
     [](Lot& l) { l.world.SetPosition(l.parked.body, l.world.GetPosition(l.parked.body)); }},
    {540, "a collider is added to it",
     [](Lot& l) {
         ColliderDesc rack;
         rack.center = {0, 1.2f, 0};
         rack.size = {1.2f, 0.2f, 2.0f};
         l.extra = l.world.CreateCollider(l.parked.body, rack);
     }},
    {580, "the added collider is posed anew",
     [](Lot& l) { l.world.SetColliderPose(l.extra, {0, 0.1f, 0.2f}, Quaternion::identity()); }},
    {620, "the added collider goes", [](Lot& l) { l.world.DestroyCollider(l.extra); }},
    {660, "the ground turns slippery", [](Lot& l) { l.world.SetColliderMaterial(l.ground, 0.1f, 0.3f); }},
    {700, "its trigger changes layer", [](Lot& l) { l.world.SetColliderLayer(l.parked.trigger, 3); }},
    {740, "layer 3 stops meeting layer 0", [](Lot& l) { l.world.SetLayerCollision(0, 3, false); }},
    {780, "it changes layer", [](Lot& l) { l.world.SetBodyLayer(l.parked.body, 2); }},
    {820, "a front wheel steers", [](Lot& l) { l.world.SetSteerAngle(l.parked.wheels[0], 15); }},
    {860, "its brakes are written the torque they hold",
     [](Lot& l) {
         for (WheelId w : l.parked.wheels) l.world.SetBrakeTorque(w, 1500);
     }},
    {900, "it is woken by code", [](Lot& l) { l.world.WakeUp(l.parked.body); }},
    {940, "its mass changes", [](Lot& l) { l.world.SetMass(l.parked.body, 1500); }},
    {980, "its centre of mass is set", [](Lot& l) { l.world.SetCenterOfMass(l.parked.body, {0, 0.3f, 0.1f}); }},
    {1020, "the step gets longer", [](Lot& l) { l.dt = 0.025f; }},
    {1060, "gravity changes", [](Lot& l) { l.world.SetGravity({0, -6, 0}); }},
    {1100, "its resting neighbour is destroyed", [](Lot& l) { l.world.DestroyBody(l.doomed.body); }},
    {1140, "it turns dynamic", [](Lot& l) { l.world.SetKinematic(l.parked.body, false); }},
    {1220, "it turns kinematic again", [](Lot& l) { l.world.SetKinematic(l.parked.body, true); }},
};
// It is dynamic until then, and comes to rest only after.
constexpr int kFindsItAwake = 1220;

TEST(RestingWalks, AWorldWalkingWhatMovesReadsAsOneWalkingEveryBody) {
    Lot fewer(false), every(true);
    StepRecords a, b;
    std::size_t nextA = 0, nextB = 0;
    for (int step = 0; step < 1300; ++step) {
        for (Lot* l : {&fewer, &every}) {
            const std::size_t& next = l == &fewer ? nextA : nextB;
            if (next > 0 && step == kChanges[next - 1].step + kVisit) {
                for (BodyId v : l->visitors) l->world.DestroyBody(v);
                l->visitors.clear();
            }
        }
        if (nextA < kChanges.size() && kChanges[nextA].step == step) {
            // Both cars rest, the one changed and its neighbour (and the doomed one while it lasts).
            const std::size_t parkedCars = step > 1100 ? 2 : 3;
            EXPECT_EQ(fewer.world.RestingCount(), step == kFindsItAwake ? parkedCars - 1 : parkedCars)
                << "before: " << kChanges[nextA].what;
        }
        ApplyDue(kChanges, nextA, step, fewer);
        ApplyDue(kChanges, nextB, step, every);
        fewer.world.Step(fewer.dt);
        every.world.Step(every.dt);
        a.push_back(Readout(fewer));
        b.push_back(Readout(every));
    }
    EXPECT_EQ(fewer.world.RestingCount(), 2u) << "the cars never came to rest again";
    ExpectSameSteps(a, b, kChanges);
}

}  // namespace
}  // namespace physics_test

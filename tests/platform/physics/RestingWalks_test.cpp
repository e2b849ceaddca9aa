// A world whose per-step walks visit only what moves (and the resting bodies a call or a world-wide change
// reached) must read, bit for bit and every step, as one that walks every body, through every change that
// can reach a parked car: hit, pushed, entered, landed on, moved or posed by code, made dynamic, its
// colliders added, posed, removed or made slippery, its layers changed, its wheels' inputs written, the step
// length or gravity changed, a box sliding through its wheels' rays, a resting neighbour destroyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BitRecords.h"
#include "CarRig.h"
#include "ChangeTimeline.h"
#include "PhysicsFixture.h"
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
        return AddVisitor(world, visitors, at, velocity, size, mass);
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
        PushBody(out, w, b);
        Vector3 sp;
        Quaternion sq;
        out.push_back(static_cast<std::uint32_t>(w.TakeStepPose(b, sp, sq)));
        Push(out, sp);
        Push(out, sq);
    }
    for (const Car* car : {&l.parked, &l.neighbour, &l.doomed})
        for (WheelId wheel : car->wheels) PushWheelHit(out, w, wheel);
    PushEvents(out, w);
    out.push_back(static_cast<std::uint32_t>(w.AwakeAfterStepCount()));
    out.push_back(static_cast<std::uint32_t>(w.RestingCount()));
    return out;
}

// Visitors leave kVisit steps after they came, so that each change finds the parked car resting again.
constexpr int kVisit = 40;
const std::vector<Change<Lot>> kChanges = {
    {40, "a crate is thrown at its side",
     [](Lot& l) {
         l.Visitor({3, 0.9f, 0.5f}, {-8, 0, 0}, {0.5f, 0.5f, 0.5f});
     }},
    {100, "a box walks into its entry trigger",
     [](Lot& l) {
         l.Visitor({-4, 0.5f, 0}, {3, 0, 0}, {0.4f, 0.4f, 0.4f});
     }},
    {160, "a heavy box slides into its side and pushes",
     [](Lot& l) {
         l.Visitor({2.6f, 0.65f, 0}, {-6, 0, 0}, {0.6f, 0.6f, 0.6f}, 400);
     }},
    {220, "a box lands on its roof",
     [](Lot& l) {
         l.Visitor({0, 3, 0.3f}, {}, {0.5f, 0.3f, 0.5f});
     }},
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
    {380, "it is placed elsewhere",
     [](Lot& l) {
         l.world.SetPosition(l.parked.body, {0, 0, -8});
     }},
    {420, "it is moved along",
     [](Lot& l) {
         l.world.MovePosition(l.parked.body, {0, 0, -8.4f});
     }},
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
     [](Lot& l) {
         l.world.SetColliderPose(l.extra, {0, 0.1f, 0.2f}, Quaternion::identity());
     }},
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
    {980, "its centre of mass is set",
     [](Lot& l) {
         l.world.SetCenterOfMass(l.parked.body, {0, 0.3f, 0.1f});
     }},
    {1020, "the step gets longer", [](Lot& l) { l.dt = 0.025f; }},
    {1060, "gravity changes",
     [](Lot& l) {
         l.world.SetGravity({0, -6, 0});
     }},
    {1100, "its resting neighbour is destroyed", [](Lot& l) { l.world.DestroyBody(l.doomed.body); }},
    {1140, "it turns dynamic", [](Lot& l) { l.world.SetKinematic(l.parked.body, false); }},
    {1220, "it turns kinematic again", [](Lot& l) { l.world.SetKinematic(l.parked.body, true); }},
    {1300, "the wheel skip is turned off", [](Lot& l) { l.world.SetSkipSettledWheels(false); }},
    {1340, "the wheel skip is turned on again", [](Lot& l) { l.world.SetSkipSettledWheels(true); }},
    {1420, "resting is turned off", [](Lot& l) { l.world.SetRestKinematicBodies(false); }},
    {1460, "resting is turned on again", [](Lot& l) { l.world.SetRestKinematicBodies(true); }},
};
// How many parked cars rest when a change comes: the changed one is dynamic until 1220 and comes to rest
// only after; none rests while the wheel skip or resting is off.
std::size_t RestingBefore(int step) {
    if (step == 1220) return 1;
    if (step == 1340 || step == 1460) return 0;
    return step > 1100 ? 2 : 3;
}

TEST(RestingWalks, AWorldWalkingWhatMovesReadsAsOneWalkingEveryBody) {
    Lot fewer(false), every(true);
    StepRecords a, b;
    std::size_t nextA = 0, nextB = 0;
    for (int step = 0; step < 1540; ++step) {
        for (Lot* l : {&fewer, &every}) {
            const std::size_t& next = l == &fewer ? nextA : nextB;
            if (next > 0 && step == kChanges[next - 1].step + kVisit) {
                SendVisitorsAway(l->world, l->visitors);
            }
        }
        if (nextA < kChanges.size() && kChanges[nextA].step == step) {
            // The one changed and its neighbour rest (and the doomed one while it lasts).
            EXPECT_EQ(fewer.world.RestingCount(), RestingBefore(step)) << "before: " << kChanges[nextA].what;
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

// The engine side: a write-back that visits only the bodies the world names must leave the scene as one that
// visits them all, change versions included, through what the world cannot see: other writes to the scene,
// bodies coming and going, a parked car whose parent moves, a contact callback placing a parked car.
struct Yard {
    CarRig parked;
    CarRig trailer;  // parked under a plain parent object
    GameObject* hitch = nullptr;
    GameObject* lamp = nullptr;  // no physics of its own
    std::vector<GameObject*> visitors;
};

// Places the parked car a little aside when something hits it.
class Shover final : public Component {
public:
    Transform* target = nullptr;
    void OnCollisionEnter(const Collision&) override {
        if (target) target->set_position(target->position() + Vector3(0, 0, 0.25f));
    }
};

GameObject* YardVisitor(Yard& y, const char* name, Vector3 at, Vector3 velocity, Vector3 size) {
    GameObject* go = MakeBox(name, at, size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_mass(20);
    rb->set_velocity(velocity);
    y.visitors.push_back(go);
    return go;
}

const std::vector<Change<Yard>> kYardChanges = {
    {40, "a lamp is moved by code",
     [](Yard& y) {
         y.lamp->transform()->set_position({20, 3, 20});
     }},
    {80, "a crate comes far away",
     [](Yard& y) {
         YardVisitor(y, "Far", {40, 0.3f, 40}, {}, {0.5f, 0.5f, 0.5f});
     }},
    {120, "it is written the pose it holds",
     [](Yard& y) {
         Transform* t = y.parked.root->transform();
         t->SetPositionAndRotation(t->position(), t->rotation());
     }},
    {160, "it is placed elsewhere by code",
     [](Yard& y) {
         y.parked.root->transform()->set_position({0, 0.2f, -6});
     }},
    {200, "the trailer's hitch moves",
     [](Yard& y) {
         y.hitch->transform()->set_position({-12, 0, 10});
     }},
    {240, "a crate hits it and its callback places it aside",
     [](Yard& y) {
         GameObject* crate = YardVisitor(y, "Shover", {3, 0.9f, -6}, {-8, 0, 0}, {0.5f, 0.5f, 0.5f});
         crate->AddComponent<Shover>()->target = y.parked.root->transform();
     }},
    {300, "a wheel is steered", [](Yard& y) { y.parked.wheels[0]->steerAngle = 12; }},
};

StepRecords RunYard(bool walkEvery, std::vector<int>& restingAt) {
    StepEngine booted;
    Engine& engine = booted.engine;
    PhysicsWorld& world = PhysicsSystem::Of(engine).world();
    world.SetWalkEveryBody(walkEvery);
    MakeBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
    Yard y;
    y.parked = CarRig::Make("Parked", {0, 0.2f, 0}, 33.0f);
    y.hitch = GameObject::Create("Hitch");
    y.hitch->transform()->set_position({-10, 0, 6});
    y.trailer = CarRig::Make("Trailer", {0, 0.2f, 0}, -12.0f);
    y.trailer.root->transform()->SetParent(y.hitch->transform(), false);
    for (CarRig* car : {&y.parked, &y.trailer}) {
        car->body->set_isKinematic(true);
        car->Drive(0, 1500, 0);
    }
    y.lamp = GameObject::Create("Lamp");
    StepRecords steps;
    std::size_t next = 0;
    for (int step = 0; step < 380; ++step) {
        if (next > 0 && step == kYardChanges[next - 1].step + kVisit) {
            for (GameObject* v : y.visitors) DestroyImmediate(v);
            y.visitors.clear();
        }
        if (next < kYardChanges.size() && kYardChanges[next].step == step && world.RestingCount() > 0)
            restingAt.push_back(step);
        ApplyDue(kYardChanges, next, step, y);
        engine.StepFrame();
        std::vector<std::uint32_t>& out = steps.emplace_back();
        for (const CarRig* car : {&y.parked, &y.trailer}) car->PushTransforms(out);
        for (GameObject* v : y.visitors) Push(out, v->transform()->position());
        out.push_back(static_cast<std::uint32_t>(world.RestingCount()));
    }
    return steps;
}

TEST(RestingWalks, AWriteBackVisitingWhatTheWorldNamesLeavesTheSceneAsOneVisitingEveryBody) {
    std::vector<int> restingAt, unused;
    const StepRecords fewer = RunYard(false, restingAt);
    const StepRecords every = RunYard(true, unused);
    EXPECT_EQ(restingAt.size(), kYardChanges.size()) << "a change found no car resting";
    ExpectSameSteps(fewer, every, kYardChanges);
}

}  // namespace
}  // namespace physics_test

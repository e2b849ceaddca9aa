// A parked kinematic car that rests in the world is left out of the write-back while the world says its pose
// is the one it handed over the step before. Every change that reaches it, made as game code makes it, must
// leave the scene as a world whose parked cars never rest leaves it, bit for bit, change versions included.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BitRecords.h"
#include "CarRig.h"
#include "ChangeTimeline.h"
#include "PhysicsFixture.h"
#include "physics/Collider.h"

namespace physics_test {
namespace {

using namespace engine;


struct Lot {
    CarRig parked;
    CarRig other;  // parked as well, never touched: rests through it all
    GameObject* entry = nullptr;
    GameObject* roofBox = nullptr;
    std::vector<GameObject*> visitors;
    Recorder* log = nullptr;
};

GameObject* Visitor(Lot& l, const char* name, Vector3 at, Vector3 velocity, Vector3 size, float mass = 20) {
    GameObject* go = MakeBox(name, at, size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_mass(mass);
    rb->set_velocity(velocity);
    l.visitors.push_back(go);
    return go;
}

// Visitors go kVisit steps after they came, so that each change finds the car resting again and tests a wake.
constexpr int kVisit = 40;
const std::vector<Change<Lot>> kChanges = {
    {40, "a crate is thrown at its side",
     [](Lot& l) {
         Visitor(l, "Crate", {3, 0.9f, 0.5f}, {-8, 0, 0}, {0.5f, 0.5f, 0.5f});
     }},
    {100, "a box walks into its entry trigger",
     [](Lot& l) {
         Visitor(l, "Walker", {-4, 0.3f, 0.87f}, {6, 0, 0}, {0.4f, 0.4f, 0.4f});
     }},
    {160, "a heavy box slides into its side and pushes",
     [](Lot& l) {
         Visitor(l, "Pusher", {2.6f, 0.65f, 0}, {-6, 0, 0}, {0.6f, 0.6f, 0.6f}, 400);
     }},
    {220, "a box lands on its roof",
     [](Lot& l) {
         Visitor(l, "Lander", {0, 1.8f, 0.3f}, {}, {0.5f, 0.3f, 0.5f});
     }},
    {400, "it is placed elsewhere by code",
     [](Lot& l) {
         l.parked.root->transform()->set_position({0, 0.2f, -8});
     }},
    {440, "it is written the pose it holds",
     [](Lot& l) {
         Transform* t = l.parked.root->transform();
         t->SetPositionAndRotation(t->position(), t->rotation());
     }},
    {480, "it is swept along",
     [](Lot& l) {
         l.parked.body->MovePosition({0, 0.2f, -8.5f});
     }},
    {520, "a collider is added to it",
     [](Lot& l) {
         l.roofBox = GameObject::Create("Rack");
         l.roofBox->transform()->SetParent(l.parked.root->transform(), false);
         l.roofBox->transform()->set_localPosition({0, 1.2f, 0});
         l.roofBox->AddComponent<BoxCollider>()->size = {1.2f, 0.2f, 2.0f};
     }},
    {560, "the added collider grows",
     [](Lot& l) {
         l.roofBox->GetComponent<BoxCollider>()->size = {1.4f, 0.3f, 2.2f};
     }},
    {600, "the added collider goes", [](Lot& l) { DestroyImmediate(l.roofBox); }},
    {640, "its entry trigger moves",
     [](Lot& l) {
         l.entry->transform()->set_localPosition({-1.4f, 0.6f, 0.2f});
     }},
    {680, "it changes layer", [](Lot& l) { l.parked.root->set_layer(2); }},
    {720, "its trigger changes layer", [](Lot& l) { l.entry->set_layer(3); }},
    {760, "it is woken by code", [](Lot& l) { l.parked.body->WakeUp(); }},
    {800, "it turns dynamic", [](Lot& l) { l.parked.body->set_isKinematic(false); }},
    {880, "it turns kinematic again", [](Lot& l) { l.parked.body->set_isKinematic(true); }},
};
// It is dynamic until then, and comes to rest only after.
constexpr int kFindsItAwake = 880;

struct LotRun {
    StepRecords steps;
    std::vector<int> restingAt;  // steps at which a change found the car resting
};

// The pose, local values and change version of every transform of both cars, and every contact the parked
// car heard, per step.
LotRun RunLot(bool rest) {
    StepEngine booted;
    Engine& engine = booted.engine;
    PhysicsWorld& world = PhysicsSystem::Of(engine).world();
    world.SetRestKinematicBodies(rest);
    MakeBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
    MakeBox("Building", {8, 4, 0}, {4, 8, 10});
    Lot l;
    l.parked = CarRig::Make("Parked", {0, 0.2f, 0}, 33.0f);  // askew: its pose does not come back exactly
    l.other = CarRig::Make("Other", {-10, 0.2f, 6}, -12.0f);
    for (CarRig* car : {&l.parked, &l.other}) {
        car->body->set_isKinematic(true);
        car->Drive(0, 1500, 0);
    }
    l.entry = GameObject::Create("Entry");
    l.entry->transform()->SetParent(l.parked.root->transform(), false);
    l.entry->transform()->set_localPosition({-1.6f, 0.8f, 0});
    auto* trigger = l.entry->AddComponent<BoxCollider>();
    trigger->size = {1.2f, 1.6f, 2.0f};
    trigger->isTrigger = true;
    l.log = l.parked.root->AddComponent<Recorder>();
    LotRun run;
    std::size_t next = 0;
    for (int step = 0; step < 960; ++step) {
        if (next > 0 && step == kChanges[next - 1].step + kVisit) {
            for (GameObject* v : l.visitors) DestroyImmediate(v);
            l.visitors.clear();
        }
        if (next < kChanges.size() && kChanges[next].step == step && world.RestingCount() == 2)
            run.restingAt.push_back(step);
        ApplyDue(kChanges, next, step, l);
        engine.StepFrame();
        std::vector<std::uint32_t>& out = run.steps.emplace_back();
        for (const CarRig* car : {&l.parked, &l.other}) car->PushTransforms(out);
        for (GameObject* v : l.visitors) Push(out, v->transform()->position());
        out.push_back(static_cast<std::uint32_t>(l.log->log.size()));
        for (const std::string& line : l.log->log)
            out.push_back(static_cast<std::uint32_t>(std::hash<std::string>{}(line)));
    }
    // The changes were felt: something hit the car and something entered its trigger.
    EXPECT_FALSE(l.log->collisions.empty());
    EXPECT_NE(std::find(l.log->log.begin(), l.log->log.end(), "TriggerEnter:Walker"), l.log->log.end());
    return run;
}

TEST(RestingWriteBack, ARestingParkedCarLeftOutOfTheWriteBackLeavesTheSceneAsOneThatNeverRests) {
    const LotRun resting = RunLot(true);
    const LotRun awake = RunLot(false);
    for (const Change<Lot>& c : kChanges) {
        const bool found =
            std::find(resting.restingAt.begin(), resting.restingAt.end(), c.step) != resting.restingAt.end();
        EXPECT_EQ(found, c.step != kFindsItAwake)
            << "the change at step " << c.step << " and both cars resting";
    }
    EXPECT_TRUE(awake.restingAt.empty());
    ExpectSameSteps(resting.steps, awake.steps, kChanges);
}

}  // namespace
}  // namespace physics_test

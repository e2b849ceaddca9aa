// After a step whose write-back was the only scene write (a car driving, everything else standing), a
// collider whose body did not move is looked at no further than its fields. Every change a standing
// collider can see, made as game code makes it, must give the results of looking at everything every step.
#include <gtest/gtest.h>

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


// Plays one scene twice, once with the skipping of unchanged colliders on and once with it off,
// and requires the same recorded steps from both. RunStanding fills a Standing, and before each
// engine step the entries of kChanges now due write to the scene through its pointers. What the
// step produced is then flattened into 32-bit words, and the test compares the two runs step by
// step. The crate, ball and step pointers stay null until an entry creates the object, so entries
// that use one must come after the entry that makes it.
struct Standing {
    CarRig driven;
    CarRig parked;
    GameObject* entry = nullptr;   // the parked car's entry trigger, a child
    GameObject* bumper = nullptr;  // a solid child box of the parked car
    GameObject* wall = nullptr;
    GameObject* zone = nullptr;
    GameObject* crate = nullptr;
    GameObject* ball = nullptr;
    GameObject* step = nullptr;
    std::vector<Recorder*> logs;
};

// The child gets a collider but no Rigidbody of its own. The parent is set first so that the
// position given is local to it.
GameObject* Child(GameObject* parent, const char* name, Vector3 local, Vector3 size, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->set_localPosition(local);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

using Change = physics_test::Change<Standing>;

// The leading number is the step index before which the change is made. A single cursor walks the
// list, so keep the numbers rising and below the 220 steps run.
const std::vector<Change> kChanges = {
    {20, "a wall moved by code",
     [](Standing& s) {
         s.wall->transform()->set_position({6, 1, 4});
     }},
    {30, "the wall's size",
     [](Standing& s) {
         s.wall->GetComponent<BoxCollider>()->size = {1, 2, 6};
     }},
    {35, "the wall's friction", [](Standing& s) { s.wall->GetComponent<BoxCollider>()->friction = 0.1f; }},
    {40, "the entry trigger moved by code",
     [](Standing& s) {
         s.entry->transform()->set_localPosition({-1.5f, 0.5f, 0.5f});
     }},
    {50, "the bumper's centre",
     [](Standing& s) {
         s.bumper->GetComponent<BoxCollider>()->center = {0, 0.1f, 0};
     }},
    {60, "the parked car's layer", [](Standing& s) { s.parked.root->set_layer(2); }},
    {65, "the bumper's layer", [](Standing& s) { s.bumper->set_layer(2); }},
    {70, "the zone made solid", [](Standing& s) { s.zone->GetComponent<BoxCollider>()->isTrigger = false; }},
    {75, "and a trigger again", [](Standing& s) { s.zone->GetComponent<BoxCollider>()->isTrigger = true; }},
    {80, "the parked car moved into the zone",
     [](Standing& s) {
         // The zone is centred at x -6, z -3 and is 4 by 4, so it spans x -8 to -4 and z -5 to -1;
         // the car lands on its centre.
         s.parked.root->transform()->set_position({-6, 0.2f, -3});
     }},
    {90, "the parked car swept along",
     [](Standing& s) {
         // The body is still kinematic here, so this exercises a move through the body, where step
         // 80 wrote the Transform.
         s.parked.body->MovePosition({-6, 0.2f, -2});
     }},
    {100, "a crate dropped on the parked car",
     [](Standing& s) {
         s.crate = MakeBox("Crate", {-6, 3, -2}, {0.6f, 0.6f, 0.6f});
         s.crate->AddComponent<Rigidbody>()->set_mass(20);
     }},
    {130, "a step added under it",
     [](Standing& s) {
         s.step = MakeBox("Step", {-9, 0.1f, -2}, {1, 0.2f, 1});
     }},
    {140, "the step grows",
     [](Standing& s) {
         // The centre stays at y 0.1, so the box goes from spanning 0 to 0.2 to spanning -0.1 to
         // 0.3, partly inside the ground.
         s.step->GetComponent<BoxCollider>()->size = {1, 0.4f, 1};
     }},
    {145, "the step goes", [](Standing& s) { DestroyImmediate(s.step); }},
    {150, "a ball thrown at the parked car",
     [](Standing& s) {
         s.ball = GameObject::Create("Ball");
         s.ball->transform()->set_position({-12, 1, -2});
         s.ball->AddComponent<SphereCollider>()->radius = 0.3f;
         auto* rb = s.ball->AddComponent<Rigidbody>();
         rb->set_mass(30);
         // Aimed along x at the car's z of -2, from 6 units away.
         rb->set_velocity({15, 0, 0});
     }},
    {170, "the parked car made dynamic", [](Standing& s) { s.parked.body->set_isKinematic(false); }},
};

// Bounds of every collider, poses of every body and every contact heard, per step.
StepRecords RunStanding(bool skip) {
    StepEngine booted;
    Engine& engine = booted.engine;
    PhysicsSystem& physics = PhysicsSystem::Of(engine);
    // Set before any object exists, so the whole run uses one mode.
    physics.SetSkipUnchanged(skip);
    MakeBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
    Standing s;
    s.driven = CarRig::Make("Driven", {20, 0.6f, 0});
    s.parked = CarRig::Make("Parked", {-6, 0.2f, 6});
    s.parked.body->set_isKinematic(true);
    s.parked.Drive(0, 1500, 0);
    s.entry = Child(s.parked.root, "Entry", {-1.2f, 0.5f, 0}, {1, 1, 2}, true);
    s.bumper = Child(s.parked.root, "Bumper", {0, 0.6f, 2.2f}, {1.6f, 0.3f, 0.2f}, false);
    s.wall = MakeBox("Wall", {6, 1, 0}, {1, 2, 4});
    s.zone = MakeBox("Zone", {-6, 1, -3}, {4, 2, 4}, true);
    // The order matters: the checks at the end index this list, 0 being the parked car and 3 the
    // zone.
    for (GameObject* go : {s.parked.root, s.entry, s.wall, s.zone, s.driven.root})
        s.logs.push_back(go->AddComponent<Recorder>());
    StepRecords steps;
    std::size_t next = 0;
    for (int step = 0; step < 220; ++step) {
        ApplyDue(kChanges, next, step, s);
        s.driven.Drive(600.0f, 0, 15.0f);
        engine.StepFrame();
        std::vector<std::uint32_t>& out = steps.emplace_back();
        // Objects not yet created are skipped, so a record grows once the crate and ball appear,
        // at the same steps in both runs.
        for (GameObject* go :
             {s.parked.root, s.entry, s.bumper, s.wall, s.zone, s.driven.root, s.crate, s.ball}) {
            if (!go) continue;
            for (const Collider* c : go->GetComponents<Collider>()) {
                const Bounds b = c->bounds();
                Push(out, b.center);
                Push(out, b.size());
            }
            if (const Rigidbody* rb = go->GetComponent<Rigidbody>()) {
                Push(out, rb->position());
                Push(out, rb->velocity());
            }
        }
        // The whole log is hashed again each step, so a difference in one message shows in every
        // later step too. The count in front keeps neighbouring logs apart. std::hash need only
        // agree within one process, which is enough because both runs happen in the same test.
        for (const Recorder* r : s.logs) {
            out.push_back(static_cast<std::uint32_t>(r->log.size()));
            for (const std::string& line : r->log)
                out.push_back(static_cast<std::uint32_t>(std::hash<std::string>{}(line)));
        }
    }
    // And the changes were felt: the parked car entered the zone and was hit.
    EXPECT_FALSE(s.logs[3]->log.empty());
    // Without such checks, two runs in which nothing touched would also match.
    EXPECT_FALSE(s.logs[0]->collisions.empty());
    return steps;
}

TEST(SettledColliders, StandingCollidersBesideADrivenCarGiveTheResultsOfLookingAtEverythingEveryStep) {
    const auto skipping = RunStanding(true);
    const auto looking = RunStanding(false);
    ExpectSameSteps(skipping, looking, kChanges);
}

}  // namespace
}  // namespace physics_test

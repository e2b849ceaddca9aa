// A wheel whose fields, Transforms and layer are as last handed to the world is not handed them again. Every
// change a wheel can see, made through the components as game code makes it, must give the results of
// handing every wheel over every step, bit for bit, from the step it happens on.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BitRecords.h"
#include "CarRig.h"
#include "ChangeTimeline.h"
#include "PhysicsFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "physics/PhysicsSystem.h"

namespace physics_test {
namespace {

using namespace engine;

// Everything a caller can read of a wheel, and what the world holds for it, as bits.
void Readout(const PhysicsWorld& world, const WheelCollider* w, std::vector<std::uint32_t>& out) {
    // The record's length depends on the state: a wheel without a ground hit adds no hit values,
    // so gaining or losing contact shows up as a difference too.
    out.insert(out.end(), {Bits(w->rpm()), w->isGrounded() ? 1u : 0u, Bits(w->sprungMass())});
    WheelHit hit;
    if (w->GetGroundHit(hit)) {
        for (const Vector3& v : {hit.point, hit.normal, hit.forwardDir, hit.sidewaysDir}) Push(out, v);
        out.insert(out.end(), {Bits(hit.force), Bits(hit.forwardSlip), Bits(hit.sidewaysSlip)});
    }
    Vector3 p;
    Quaternion q;
    w->GetWorldPose(p, q);
    Push(out, p);
    Push(out, q);
    const WheelId id = w->wheelId();
    out.push_back(id == kInvalidId ? 0u : 1u);
    // Without an id the world has nothing to be asked about, so the record ends with the 0 just
    // pushed.
    if (id == kInvalidId) return;
    // Taken from the world and not from the component, so a change that was not handed over shows
    // in the very step it was made, even if the wheel's motion would not yet betray it.
    const WheelDesc d = world.GetWheelDesc(id);
    Push(out, d.center);
    out.insert(out.end(), {Bits(d.radius), Bits(d.suspensionDistance), Bits(d.suspensionSpring.spring),
                           Bits(d.forwardFriction.stiffness), static_cast<std::uint32_t>(d.layer),
                           Bits(world.GetMotorTorque(id)), Bits(world.GetBrakeTorque(id)),
                           Bits(world.GetSteerAngle(id))});
}

// What the changes act on. The crate and the bump are null until a change creates them; the bump
// may be used only from step 110 until step 120 destroys it.
struct Cars {
    CarRig parked;
    CarRig driven;
    GameObject* crate = nullptr;
    GameObject* bump = nullptr;
};

using Change = physics_test::Change<Cars>;

// Not equal even to itself, so a plain == against the value last handed over could never call it
// unchanged. The readouts compare bits, where it does match.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Keep the steps ascending: RunCars walks the list with one index that only carries on from step
// to step. The lambdas hold no state of their own and reach everything through Cars, so the same
// list serves both runs. Later entries build on earlier ones, such as the bump and the crate,
// which are placed around the z of 8 set at step 80.
const std::vector<Change> kChanges = {
    {10, "the same brake written again", [](Cars& s) { s.parked.Drive(0, 1500, 0); }},
    {20, "the front wheels steer", [](Cars& s) { s.parked.Drive(0, 1500, 20); }},
    {30, "the rear wheels pull", [](Cars& s) { s.parked.Drive(300, 1500, 20); }},
    {40, "the brakes let go", [](Cars& s) { s.parked.Drive(300, 0, 20); }},
    {50, "a radius", [](Cars& s) { s.parked.wheels[0]->radius = 0.4f; }},
    {55, "a spring", [](Cars& s) { s.parked.wheels[1]->suspensionSpring.spring = 30000.0f; }},
    {60, "a friction curve", [](Cars& s) { s.parked.wheels[2]->forwardFriction.stiffness = 0.8f; }},
    {65, "a mount point",
     [](Cars& s) {
         s.parked.wheels[3]->center = {0, 0.05f, 0};
     }},
    {70, "a wheel's object moved by code",
     [](Cars& s) {
         s.parked.wheels[0]->transform()->set_localPosition({-0.9f, 0.4f, 1.3f});
     }},
    {80, "the car moved by code",
     [](Cars& s) {
         s.parked.root->transform()->set_position({0, 0.2f, 8.0f});
     }},
    {90, "a wheel's layer", [](Cars& s) { s.parked.wheels[1]->gameObject()->set_layer(3); }},
    {100, "a wheel disabled", [](Cars& s) { s.parked.wheels[2]->set_enabled(false); }},
    {105, "and enabled again", [](Cars& s) { s.parked.wheels[2]->set_enabled(true); }},
    {110, "a bump under a wheel",
     [](Cars& s) {
         s.bump = GameObject::Create("Bump");
         // Under the rear right mount, 1.3 behind the car's new z of 8. The box is 0.1 high around
         // y 0.05, so it stands on the ground with its top at 0.1.
         s.bump->transform()->set_position({0.8f, 0.05f, 8.0f - 1.3f});
         s.bump->AddComponent<BoxCollider>()->size = {0.5f, 0.1f, 0.5f};
     }},
    {115, "the bump grows",
     [](Cars& s) {
         // It grows about its centre, which stays at 0.05, so the top rises from 0.1 to 0.15 under
         // the wheel without the wheel itself being touched.
         s.bump->GetComponent<BoxCollider>()->size = {0.5f, 0.2f, 0.5f};
     }},
    {120, "the bump goes", [](Cars& s) { DestroyImmediate(s.bump); }},
    {125, "a crate dropped on the car",
     [](Cars& s) {
         s.crate = GameObject::Create("Crate");
         s.crate->transform()->set_position({0, 3.0f, 8.0f});
         s.crate->AddComponent<BoxCollider>();
         // The rigidbody makes the crate fall onto the car, which is still kinematic at this step.
         s.crate->AddComponent<Rigidbody>()->set_mass(50);
     }},
    {150, "the car's body disabled", [](Cars& s) { s.parked.body->set_enabled(false); }},
    {155, "and enabled again", [](Cars& s) { s.parked.body->set_enabled(true); }},
    {160, "the car made dynamic", [](Cars& s) { s.parked.body->set_isKinematic(false); }},
    {200, "a steer angle that is not a number", [](Cars& s) { s.parked.wheels[0]->steerAngle = kNaN; }},
    {203, "and a number again", [](Cars& s) { s.parked.wheels[0]->steerAngle = 0; }},
};

// The parked car held by its brakes beside a driven one; every step's readout of both cars' wheels.
StepRecords RunCars(bool skip) {
    // Each run boots its own engine, so nothing simulated carries over from one to the other. It
    // comes first because the objects below are created without naming an engine.
    StepEngine booted;
    Engine& engine = booted.engine;
    auto* ground = GameObject::Create("Ground");
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    PhysicsSystem& physics = PhysicsSystem::Of(engine);
    // Set before there are wheels, so the whole run goes through one mode.
    physics.SetSkipUnchanged(skip);
    Cars s;
    s.parked = CarRig::Make("Parked", {0, 0.2f, 0});
    s.parked.body->set_isKinematic(true);
    s.parked.Drive(0, 1500, 0);
    // Placed 20 to the right and later steered further right, so it keeps clear of the parked car
    // and its changes.
    s.driven = CarRig::Make("Driven", {20, 0.6f, 0});
    StepRecords steps;
    std::size_t next = 0;
    // Runs on past the last change at step 203, so 36 more steps can show a late difference.
    for (int step = 0; step < 240; ++step) {
        // Changes go in before the frame is stepped, so their effect belongs to the record of the
        // same step.
        ApplyDue(kChanges, next, step, s);
        // The driven car's inputs are written every step, mostly with the same values, while the
        // parked car's are written only by the changes. Torque starts at step 21 and steering at
        // step 61.
        s.driven.Drive(step > 20 ? 500.0f : 0.0f, 0, step > 60 ? 10.0f : 0.0f);
        engine.StepFrame();
        std::vector<std::uint32_t>& out = steps.emplace_back();
        for (const CarRig* car : {&s.parked, &s.driven}) {
            for (const WheelCollider* w : car->wheels) Readout(physics.world(), w, out);
            // The body's position gathers up what the wheels' forces did to it, over all the steps
            // so far.
            Push(out, car->body->position());
        }
    }
    return steps;
}

TEST(WheelSync, UnchangedWheelsLeftAloneGiveTheResultsOfHandingEveryWheelOverEveryStep) {
    // The two runs differ in the skip flag alone, so a difference in the records comes from
    // leaving wheels out. The last check below uses step 5 because it lies before the first
    // change, at step 10.
    const auto skipping = RunCars(true);
    const auto handing = RunCars(false);
    ExpectSameSteps(skipping, handing, kChanges);
    // And the changes were felt: the parked car, let go and made dynamic, has moved.
    EXPECT_NE(skipping.back(), skipping[5]);
}

}  // namespace
}  // namespace physics_test

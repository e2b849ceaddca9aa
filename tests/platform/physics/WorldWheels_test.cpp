/*
 * Runs two identical parked cars directly on PhysicsWorld, one in a world that may skip settled
 * wheels and one in a world that steps them all. Each event is applied to both worlds before both
 * take the same step, and then the ground hit and pose of every wheel are compared as bits. The
 * first mismatch ends the test, so its message names the step where the two parted.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BitRecords.h"
#include "WorldCar.h"
#include "physics/PhysicsWorld.h"

namespace physics_test {
namespace {

using namespace engine;

// A parked (kinematic) car on a ground box, with what the events below need: a crate, a bump, the wheels.
struct ParkedCarWorld {
    // Each world keeps its own handles here, and events reach the world only through them, so one
    // event can be applied to both worlds in turn.
    PhysicsWorld world;
    BodyId car;
    WheelId wheels[4];
    BodyId crate = kNoBody;
    ColliderId bump = kInvalidId;

    explicit ParkedCarWorld(bool skipSettled) {
        world.SetSkipSettledWheels(skipSettled);
        ColliderDesc ground;
        ground.position = {0, -0.5f, 0};
        ground.size = {60, 1, 60};
        world.CreateCollider(kNoBody, ground);
        BodyDesc body;
        // Kinematic, so the car holds its place whatever its wheels do, until the event at step
        // 200 makes it dynamic.
        body.type = BodyType::Kinematic;
        body.mass = 1200;
        car = world.CreateBody(body);
        AddCarBoxAndWheels(world, car, wheels);
        for (WheelId w : wheels) world.SetBrakeTorque(w, 1500);  // parked: the brake holds every wheel still
    }
};

// Everything a caller can read of a wheel, as bits.
std::vector<std::uint32_t> WheelReadout(const PhysicsWorld& world, WheelId wheel) {
    // Bits and not floats, so that 0 and -0 count as different and equal NaNs as the same.
    std::vector<std::uint32_t> out;
    PushWheelHit(out, world, wheel);
    Vector3 p;
    Quaternion q;
    world.GetWorldPose(wheel, p, q);
    out.insert(out.end(), {Bits(p.x), Bits(p.y), Bits(p.z), Bits(q.x), Bits(q.y), Bits(q.z), Bits(q.w)});
    return out;
}

struct Event {
    int step;
    const char* what;
    std::function<void(ParkedCarWorld&)> apply;
};

// A parked car that is left alone skips its wheels; every change it could feel must give the results of
// stepping every wheel every time, from the step it happens on.
TEST(SettledWheels, AParkedCarFeelsEveryChangeExactlyAsIfEveryWheelWereStepped) {
    // Ascending by step, as the loop below takes them with a single index. Most are spaced out so
    // that the wheels can settle again before the next one has to wake them.
    const std::vector<Event> events = {
        {20, "a crate slides under the front left wheel",
         [](ParkedCarWorld& w) {
             BodyDesc d;
             // The crate rests on the ground, its leading edge at x -2.2. At speed 6 that edge
             // needs 1.4 / 6, about 0.23 s or 12 steps, to reach the wheel at x -0.8, and somewhat
             // longer with friction.
             d.position = {-2.5f, 0.15f, 1.3f};
             d.velocity = {6.0f, 0, 0};
             d.mass = 5;
             w.crate = w.world.CreateBody(d);
             ColliderDesc c;
             c.size = {0.6f, 0.3f, 0.6f};
             w.world.CreateCollider(w.crate, c);
         }},
        {100, "the front wheels steer",
         [](ParkedCarWorld& w) {
             w.world.SetSteerAngle(w.wheels[0], 20);
             w.world.SetSteerAngle(w.wheels[1], 20);
         }},
        {120, "the car is placed elsewhere",
         [](ParkedCarWorld& w) {
             w.world.SetPosition(w.car, {0, 0, 8});
         }},
        {140, "a bump appears under the rear right wheel",
         [](ParkedCarWorld& w) {
             ColliderDesc c;
             // Follows the car's move to z 8 at step 120: the rear right wheel is now at z 6.7.
             // The top of the bump is at 0.1.
             c.position = {0.8f, 0.05f, 8 - 1.3f};
             c.size = {0.5f, 0.1f, 0.5f};
             w.bump = w.world.CreateCollider(kNoBody, c);
         }},
        {160, "the bump goes", [](ParkedCarWorld& w) { w.world.DestroyCollider(w.bump); }},
        {170, "the car is moved along",
         [](ParkedCarWorld& w) {
             w.world.MovePosition(w.car, {0, 0, 8.5f});
         }},
        {180, "a wheel is described anew",
         [](ParkedCarWorld& w) {
             WheelDesc d = w.world.GetWheelDesc(w.wheels[1]);
             // Only the travel changes; the rest of the description is read back first so that it
             // is handed over as it was.
             d.suspensionDistance = 0.3f;
             w.world.SetWheelDesc(w.wheels[1], d);
         }},
        {190, "gravity changes",
         [](ParkedCarWorld& w) {
             w.world.SetGravity({0, -5, 0});
         }},
        {195, "a rear brake lets go", [](ParkedCarWorld& w) { w.world.SetBrakeTorque(w.wheels[2], 0); }},
        {200, "the car turns dynamic", [](ParkedCarWorld& w) { w.world.SetKinematic(w.car, false); }},
    };
    ParkedCarWorld skipping(true), stepping(false);
    bool crateUnderWheel = false;
    std::size_t next = 0;
    for (int step = 0; step < 240; ++step) {
        std::string last = "none yet";
        // A while and not an if, so that events sharing a step would all be applied, in list
        // order.
        while (next < events.size() && events[next].step == step) {
            events[next].apply(skipping);
            events[next].apply(stepping);
            last = events[next].what;
            ++next;
        }
        skipping.world.Step(0.02f);
        stepping.world.Step(0.02f);
        // All four wheels are compared in every step, also those an event did not aim at, since a
        // wheel that wrongly stays asleep may be another one.
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(WheelReadout(skipping.world, skipping.wheels[i]),
                      WheelReadout(stepping.world, stepping.wheels[i]))
                << "step " << step << ", wheel " << i << ", after: " << (next ? events[next - 1].what : last);
        WheelGroundHit hit;
        // The crate exists from step 20 on. The flag records that the front left wheel really
        // stood on it at some step; without that, equal readouts would say nothing about waking
        // for a crate.
        if (skipping.crate.IsValid() && skipping.world.GetGroundHit(skipping.wheels[0], hit))
            crateUnderWheel |= skipping.world.GetColliderBody(hit.collider) == skipping.crate;
    }
    EXPECT_TRUE(crateUnderWheel) << "the crate never reached the wheel's ray: the case tests nothing";
}

}  // namespace
}  // namespace physics_test

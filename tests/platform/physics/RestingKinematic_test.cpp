/*
 * Runs two equal worlds in lockstep, one whose parked car may rest and one whose car never does,
 * and demands that they read the same, bit for bit, after every step. A table of timed events
 * drives both: each event is applied to both cars just before the step it is due on, then both
 * worlds step and their readouts are compared. The comparison alone could pass without testing a
 * wake, so the run also checks that the first car was resting when an event came and that the
 * second never rested.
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

// A parked (kinematic) car with its entry trigger and braked wheels, by a building on a ground box, and what
// the events below need.
struct ParkedCar {
    PhysicsWorld world;
    // The extra id is unset until the event at step 410 creates that collider; the events at 440
    // and 470 use it, so these three must stay in this order.
    ColliderId ground, trigger, extra = kInvalidId;
    BodyId car;
    WheelId wheels[4];
    std::vector<BodyId> visitors;

    // The flag is the only difference between the two worlds. Everything else is created in a
    // fixed order, which matters because the readout holds raw collider ids.
    explicit ParkedCar(bool rest) {
        world.SetRestKinematicBodies(rest);
        ColliderDesc g;
        // Half of the height of 1 below zero, so the top of the ground lies at y = 0.
        g.position = {0, -0.5f, 0};
        g.size = {80, 1, 80};
        ground = world.CreateCollider(kNoBody, g);
        ColliderDesc building;
        building.position = {6, 4, 0};
        building.size = {4, 8, 10};
        world.CreateCollider(kNoBody, building);
        BodyDesc body;
        body.type = BodyType::Kinematic;
        body.mass = 1200;
        // Parked askew: its pose does not come back from a quaternion exactly.
        body.rotation = Quaternion::Euler(0, 33, 0);
        car = world.CreateBody(body);
        AddCarBoxAndWheels(world, car, wheels);
        for (WheelId w : wheels) world.SetBrakeTorque(w, 1500);
        ColliderDesc entry;
        // In the car's own space the trigger spans x from -2.2 to -1.0 and y from 0 to 1.6; the
        // car's turn of 33 degrees carries it round in the world.
        entry.center = {-1.6f, 0.8f, 0};
        entry.size = {1.2f, 1.6f, 2.0f};
        entry.isTrigger = true;
        trigger = world.CreateCollider(car, entry);
    }

    BodyId Visitor(Vector3 at, Vector3 velocity, Vector3 size) {
        return AddVisitor(world, visitors, at, velocity, size);
    }
    // The namespace has to be named: a plain call would find this member, which takes no
    // arguments.
    void SendVisitorsAway() { physics_test::SendVisitorsAway(world, visitors); }
};

// Everything a caller can read after a step, as bits: bodies, wheels, events and their contacts.
std::vector<std::uint32_t> Readout(const ParkedCar& w) {
    std::vector<std::uint32_t> out;
    // Works on a copy, with the car put last. Words are compared by position, so both worlds must
    // list their bodies in the same order.
    std::vector<BodyId> bodies = w.visitors;
    bodies.push_back(w.car);
    for (BodyId b : bodies) PushBody(out, w.world, b);
    for (WheelId wheel : w.wheels) {
        out.push_back(Bits(w.world.GetRpm(wheel)));
        WheelGroundHit hit;
        // Hit words are added only for a wheel that has a ground hit. A wheel grounded in one
        // world only therefore makes the readouts differ in length as well.
        if (w.world.GetGroundHit(wheel, hit)) {
            out.push_back(hit.collider.value);
            Push(out, hit.point);
            out.insert(out.end(), {Bits(hit.force), Bits(hit.forwardSlip), Bits(hit.sidewaysSlip)});
        }
    }
    PushEvents(out, w.world);
    return out;
}

struct Event {
    int step;
    const char* what;
    std::function<void(ParkedCar&)> apply;
    // False only for the last event, which comes while the car is still dynamic.
    bool findsItResting = true;
};

// A parked car that is left alone rests; every change it could feel must give the results of a car that never
// rests, from the step it happens on. Each event but the last finds the car resting (visitors are sent away
// in between), so that each tests a wake.
TEST(RestingKinematic, AParkedCarFeelsEveryChangeExactlyAsIfItNeverRested) {
    // Steps must rise down the table: only the entry at `next` is looked at, so one whose step has
    // already passed would hold up all that follow.
    const std::vector<Event> events = {
        {30, "a crate is thrown at its side",
         [](ParkedCar& w) {
             w.Visitor({3, 0.9f, 0.5f}, {-8, 0, 0}, {0.5f, 0.5f, 0.5f});
         }},
        {80, "a box walks into its entry trigger",
         [](ParkedCar& w) {
             w.Visitor({-4, 0.5f, 0}, {3, 0, 0}, {0.4f, 0.4f, 0.4f});
         }},
        {120, "a box slides into its side and leans there",
         [](ParkedCar& w) {
             w.Visitor({2.4f, 0.65f, 0}, {-4.0f, 0, 0}, {0.6f, 0.6f, 0.6f});
         }},
        // Long enough for the box to fall asleep there, were it not for the car.
        {160, "a box lands on its roof",
         [](ParkedCar& w) {
             // The next event is at 350, so this box stays until step 325: 165 steps, or 3.3 s.
             w.Visitor({0, 3, 0.3f}, {0, 0, 0}, {0.5f, 0.3f, 0.5f});
         }},
        {350, "it is placed elsewhere",
         [](ParkedCar& w) {
             w.world.SetPosition(w.car, {0, 0, -8});
         }},
        {380, "it is moved along",
         [](ParkedCar& w) {
             // Relies on the placing at step 350: from z = -8 this is a move of 0.4.
             w.world.MovePosition(w.car, {0, 0, -8.4f});
         }},
        {410, "a collider is added to it",
         [](ParkedCar& w) {
             ColliderDesc rack;
             rack.center = {0, 1.2f, 0};
             rack.size = {1.2f, 0.2f, 2.0f};
             w.extra = w.world.CreateCollider(w.car, rack);
         }},
        {440, "the added collider is posed anew",
         [](ParkedCar& w) {
             w.world.SetColliderPose(w.extra, {0, 0.1f, 0.2f}, Quaternion::identity());
         }},
        {470, "the added collider goes", [](ParkedCar& w) { w.world.DestroyCollider(w.extra); }},
        {500, "the ground turns slippery",
         [](ParkedCar& w) { w.world.SetColliderMaterial(w.ground, 0.1f, 0.3f); }},
        {530, "its trigger changes layer", [](ParkedCar& w) { w.world.SetColliderLayer(w.trigger, 3); }},
        {560, "layer 3 stops meeting layer 0", [](ParkedCar& w) { w.world.SetLayerCollision(0, 3, false); }},
        {590, "its trigger is posed anew",
         [](ParkedCar& w) {
             w.world.SetColliderPose(w.trigger, {0.2f, 0, 0}, Quaternion::identity());
         }},
        {620, "a front wheel steers", [](ParkedCar& w) { w.world.SetSteerAngle(w.wheels[0], 15); }},
        {650, "it is woken by code", [](ParkedCar& w) { w.world.WakeUp(w.car); }},
        {680, "its mass changes", [](ParkedCar& w) { w.world.SetMass(w.car, 1500); }},
        {710, "its centre of mass is set",
         [](ParkedCar& w) {
             w.world.SetCenterOfMass(w.car, {0, 0.3f, 0.1f});
         }},
        {740, "gravity changes",
         [](ParkedCar& w) {
             w.world.SetGravity({0, -6, 0});
         }},
        {770, "it turns dynamic", [](ParkedCar& w) { w.world.SetKinematic(w.car, false); }},
        {850, "it turns kinematic again", [](ParkedCar& w) { w.world.SetKinematic(w.car, true); }, false},
    };
    ParkedCar resting(true), awake(false);
    std::size_t next = 0;
    std::string last = "none yet";
    bool entered = false;
    int hits = 0;
    for (int step = 0; step < 930; ++step) {
        while (next < events.size() && events[next].step == step) {
            // Visitors of the last event leave, so that the car may rest again before this one.
            if (events[next].findsItResting) {
                // Must be read before the event is applied, since the event itself may wake the
                // car.
                EXPECT_GT(resting.world.RestingCount(), 0u)
                    << "the car was not resting before: " << events[next].what;
            }
            events[next].apply(resting);
            events[next].apply(awake);
            last = events[next].what;
            ++next;
        }
        // Visitors leave 25 steps (0.5 s) before the next event. With the event at 80 next, they
        // go at step 55.
        if (next < events.size() && events[next].step == step + 25) {
            resting.SendVisitorsAway();
            awake.SendVisitorsAway();
        }
        resting.world.Step(0.02f);
        awake.world.Step(0.02f);
        const std::vector<std::uint32_t> x = Readout(resting), y = Readout(awake);
        // Counts the equal leading words. If one readout is just longer, this ends at the length
        // of the shorter.
        std::size_t same = 0;
        while (same < x.size() && same < y.size() && x[same] == y[same]) ++same;
        // Stops at the first differing step, since later steps would only carry the difference on.
        ASSERT_EQ(x, y) << "step " << step << ", after: " << last << "; first difference at word " << same;
        // Keeps the reference honest: if this car rested too, equal readouts would prove nothing.
        ASSERT_EQ(awake.world.RestingCount(), 0u);
        for (const ContactEvent& e : resting.world.Events()) {
            if (e.type == ContactEventType::TriggerEnter &&
                (e.colliderA == resting.trigger || e.colliderB == resting.trigger))
                entered |= e.bodyA != e.bodyB;
            // The car may be on either side of a contact, so both are looked at.
            if (e.type == ContactEventType::CollisionEnter &&
                (e.bodyA == resting.car || e.bodyB == resting.car))
                ++hits;
        }
    }
    // The last event is at 850, which leaves 80 steps for the car to come to rest again.
    EXPECT_GT(resting.world.RestingCount(), 0u) << "the car never came to rest again";
    EXPECT_TRUE(entered) << "nothing entered the trigger: that case tests nothing";
    EXPECT_GE(hits, 3) << "the crate, the pushed box and the falling box did not all reach the car";
}

}  // namespace
}  // namespace physics_test

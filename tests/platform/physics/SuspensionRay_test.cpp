/*
 * Rolls two cars through identical worlds, one stepping its wheels the plain way and one the
 * default way, and demands the same ground hit and wheel results, bit for bit, after each step. A
 * table of cases supplies the ground, an optional change to it partway through, and a check that
 * the situation really came up. Each case gets a fresh pair of worlds: the ground is laid in both,
 * then every step applies the due change, moves both cars to the same spot, steps both worlds and
 * compares wheel by wheel. The plain world is the reference, so nothing may be done to one world
 * without the other.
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

// A car rolled slowly along +z over whatever a case lays on the ground; the same world twice, one of them
// stepping its wheels the plain way (SceneQuery::RayClosest, the slip bisected thirty times).
struct RollingCar {
    // The ids below mean something only in this world, so each twin keeps its own set and a case
    // stores what it creates in the twin it was handed.
    PhysicsWorld world;
    BodyId car;
    WheelId wheels[4];
    ColliderId extra = kInvalidId;
    BodyId mover = kNoBody;

    explicit RollingCar(bool plain) {
        world.SetWheelStepBaseline(plain);
        BodyDesc body;
        body.type = BodyType::Kinematic;
        body.mass = 1200;
        body.position = {0, 0.05f, -6};
        car = world.CreateBody(body);
        AddCarBoxAndWheels(world, car, wheels, 0.75f);
        // Only the last two wheels are driven, so each comparison covers wheels with motor torque
        // and wheels without it.
        for (int i = 0; i < 4; ++i) world.SetMotorTorque(wheels[i], i >= 2 ? 200.0f : 0.0f);
    }

    // The position is the centre and the size is the full extent: a box 1 high at y -0.5 has its
    // top at 0, and one 0.1 high standing on that ground sits at y 0.05.
    ColliderId Box(Vector3 at, Vector3 size, int layer = 0, bool trigger = false) {
        ColliderDesc c;
        c.position = at;
        c.size = size;
        c.layer = layer;
        c.isTrigger = trigger;
        return world.CreateCollider(kNoBody, c);
    }
};

// What a wheel's ray found and what the step made of it, as bits.
std::vector<std::uint32_t> Readout(const PhysicsWorld& world, WheelId wheel) {
    std::vector<std::uint32_t> out;
    PushWheelHit(out, world, wheel);
    return out;
}

// The functions run once for each twin, so they must act only on the car passed in and give both
// worlds the same calls in the same order.
struct Case {
    const char* name;
    std::function<void(RollingCar&)> lay;                 // before the first step
    int eventStep;                                        // -1: none
    std::function<void(RollingCar&)> event;               // at eventStep
    std::function<bool(const RollingCar&, int)> sawWhat;  // the case happened: some wheel met what it names
};

// A wheel in the air reports no hit and is passed over; one wheel on the collider is enough.
bool AnyWheelOn(const RollingCar& c, ColliderId collider) {
    for (WheelId w : c.wheels) {
        WheelGroundHit hit;
        if (c.world.GetGroundHit(w, hit) && hit.collider == collider) return true;
    }
    return false;
}

// Two colliders the front left wheel's ray meets at the same distance: the tie the ray must break as the
// plain one does.
bool TieUnderFrontLeft(const RollingCar& c) {
    Vector3 p;
    Quaternion q;
    c.world.GetWorldPose(c.wheels[0], p, q);
    // The ray starts a little above the wheel's pose, so that ground level with it is still met.
    // The distances must agree to the last bit, since a near tie would leave nothing to break.
    const std::vector<RayHit> hits = c.world.RaycastAll(p + Vector3(0, 0.2f, 0), {0, -1, 0}, 1.0f);
    return hits.size() >= 2 && Bits(hits[0].distance) == Bits(hits[1].distance);
}

TEST(SuspensionRay, WheelsFindWhatThePlainRayFindsBitForBit) {
    const std::vector<Case> cases = {
        {"flat ground",
         [](RollingCar& c) {
             c.extra = c.Box({0, -0.5f, 0}, {40, 1, 40});
         },
         -1, nullptr, [](const RollingCar& c, int) { return AnyWheelOn(c, c.extra); }},
        // Butted edge to edge, the boxes' rounded edges leave a groove the ray falls into; laid a metre over
        // each other, both tops meet the left wheels' rays at one distance, with different normals.
        {"a seam where two ground boxes overlap at one height under the left wheels",
         [](RollingCar& c) {
             // This box spans x -16 to 0 and the next one x -1 to 15, so they share the strip from
             // -1 to 0 with both tops at y 0.
             c.Box({-8, -0.5f, 0}, {16, 1, 40});
             c.extra = c.Box({7, -0.5f, 0}, {16, 1, 40});
         },
         -1, nullptr, [](const RollingCar& c, int) { return TieUnderFrontLeft(c); }},
        {"a kerb across the road",
         [](RollingCar& c) {
             c.Box({0, -0.5f, 0}, {40, 1, 40});
             c.extra = c.Box({0, 0.06f, -1}, {40, 0.12f, 0.3f});
         },
         -1, nullptr, [](const RollingCar& c, int) { return AnyWheelOn(c, c.extra); }},
        {"a body driving under the wheels",
         [](RollingCar& c) {
             c.Box({0, -0.5f, 0}, {40, 1, 40});
             BodyDesc d;
             // At 5 m/s it covers 0.1 m a step, so unhindered it would go from x -3 to the car's
             // centre line in 30 steps, while the car is still above its 3 m length.
             d.position = {-3, 0.15f, -4.5f};
             d.velocity = {5, 0, 0};
             d.mass = 5;
             c.mover = c.world.CreateBody(d);
             ColliderDesc box;
             box.size = {0.6f, 0.3f, 3.0f};
             c.extra = c.world.CreateCollider(c.mover, box);
         },
         -1, nullptr, [](const RollingCar& c, int) { return AnyWheelOn(c, c.extra); }},
        {"a collider added under the wheels",
         [](RollingCar& c) {
             c.Box({0, -0.5f, 0}, {40, 1, 40});
         },
         20,
         [](RollingCar& c) {
             // The car's centre is at z -4 when this appears, inside the box's span from -5.5 to
             // -1.5, so ground found in earlier steps is no longer the nearest.
             c.extra = c.Box({0, 0.05f, -3.5f}, {3, 0.1f, 4});
         },
         [](const RollingCar& c, int) { return AnyWheelOn(c, c.extra); }},
        {"a collider removed from under the wheels",
         [](RollingCar& c) {
             c.Box({0, -0.5f, 0}, {40, 1, 40});
             // It goes before step 25 is run, so the check counts only meetings in steps 0 to 24;
             // the comparison carries on over the bare ground.
             c.extra = c.Box({0, 0.05f, -4}, {3, 0.1f, 6});
         },
         25, [](RollingCar& c) { c.world.DestroyCollider(c.extra); },
         [](const RollingCar& c, int step) { return step < 25 && AnyWheelOn(c, c.extra); }},
        {"a collider moved under the wheels",
         [](RollingCar& c) {
             c.Box({0, -0.5f, 0}, {40, 1, 40});
             c.extra = c.Box({6, 0.05f, -4}, {3, 0.1f, 6});
         },
         15,
         [](RollingCar& c) {
             // Until now it spanned x 4.5 to 7.5, beside the car's path, so a wheel can stand on
             // it only once the move has been noticed.
             c.world.SetColliderPose(c.extra, {0, 0.05f, -4}, {});
         },
         [](const RollingCar& c, int) { return AnyWheelOn(c, c.extra); }},
        {"a layer the wheels stop seeing, then see again",
         [](RollingCar& c) {
             c.Box({0, -0.5f, 0}, {40, 1, 40});
             c.extra = c.Box({0, 0.05f, -4}, {3, 0.1f, 8}, 3);
         },
         10,
         [](RollingCar& c) {
             c.world.SetLayerCollision(0, 3, false);
             c.world.SetColliderLayer(c.extra, 4);
         },
         [](const RollingCar& c, int) { return AnyWheelOn(c, c.extra); }},
        {"a trigger under the wheels, then made solid",
         [](RollingCar& c) {
             c.Box({0, -0.5f, 0}, {40, 1, 40});
             c.extra = c.Box({0, 0.1f, -4}, {3, 0.2f, 8}, 0, true);
         },
         20, [](RollingCar& c) { c.world.SetColliderTrigger(c.extra, false); },
         [](const RollingCar& c, int step) { return step >= 20 && AnyWheelOn(c, c.extra); }},
    };
    for (const Case& k : cases) {
        RollingCar ours(false), plain(true);
        k.lay(ours);
        k.lay(plain);
        bool saw = false;
        for (int step = 0; step < 60; ++step) {
            // With eventStep at -1 this never matches, which keeps the empty event of such a case
            // from being called; calling an empty std::function throws.
            if (step == k.eventStep) {
                k.event(ours);
                k.event(plain);
            }
            // The target is worked out from the step number, not added up, and goes from z -5.9 at
            // step 0 to 0 at step 59. Both cars get the very same value.
            const Vector3 at(0, 0.05f, -6 + 0.1f * static_cast<float>(step + 1));
            ours.world.MovePosition(ours.car, at);
            plain.world.MovePosition(plain.car, at);
            ours.world.Step(0.02f);
            plain.world.Step(0.02f);
            // The assertion leaves the whole test at the first difference, because later steps
            // would only repeat its consequences.
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(Readout(ours.world, ours.wheels[i]), Readout(plain.world, plain.wheels[i]))
                    << k.name << ": step " << step << ", wheel " << i;
            // Asking our world alone is enough, as its wheels have just been found equal to the
            // plain one's.
            saw = saw || k.sawWhat(ours, step);
        }
        EXPECT_TRUE(saw) << k.name << ": the wheels never met it, so the case tests nothing";
    }
}

}  // namespace
}  // namespace physics_test

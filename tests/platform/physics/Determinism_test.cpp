/*
 * Runs one busy scene twice and demands the same bits, then checks that physics components read
 * from JSON carry their values into the simulation. RunScene boots a fresh engine, drives a car
 * with inputs that depend only on the frame number, and returns a flat list of floats in a fixed
 * layout that the comparison and the index arithmetic rely on. The content test boots from a build
 * list whose builder reads the inline document.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CarRig.h"
#include "PhysicsFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "physics/PhysicsSystem.h"
#include "physics/SphereCollider.h"

namespace physics_test {
namespace {

using namespace engine;

// A car weaving between falling crates for 8 s; returns every pose, velocity and wheel speed on the way.
std::vector<float> RunScene() {
    // Local to the run, so the second run starts from its own newly booted engine.
    StepEngine booted;
    Engine& engine = booted.engine;
    auto* ground = GameObject::Create("Ground");
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        auto* crate = GameObject::Create("Crate");
        // Four columns at x = -1.5, -0.4, 0.7 and 1.8, each crate 1 m higher than the one before:
        // crate 5 is at x = -0.4, y = 7, pitched by 35 degrees.
        crate->transform()->SetPositionAndRotation({static_cast<float>(i % 4) * 1.1f - 1.5f, 2.0f + static_cast<float>(i), 8.0f},
                                                   Quaternion::Euler(static_cast<float>(i) * 7.0f, 0, 3.0f));
        crate->AddComponent<BoxCollider>();
        bodies.push_back(crate->AddComponent<Rigidbody>());
    }
    CarRig car = CarRig::Make("Car", {0, 0.6f, 0});
    // Added last, so the car's values come directly before the wheel speeds in each frame; the
    // check that the car drove off depends on this.
    bodies.push_back(car.body);
    std::vector<float> trace;
    for (int frame = 0; frame < 400; ++frame) {
        // Straight up to frame 100, then the side changes with every 60-frame block: 101 to 119
        // steer +15, 120 to 179 steer -15.
        const float steer = frame > 100 ? 15.0f * ((frame / 60) % 2 ? 1.0f : -1.0f) : 0.0f;
        car.Drive(frame > 50 && frame < 300 ? 600.0f : 0.0f, frame >= 300 ? 2000.0f : 0.0f, steer);
        engine.StepFrame();
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
            const Quaternion q = rb->rotation();
            // 13 floats per body, z being the third. With 13 bodies and 4 wheel speeds a frame
            // takes 173 floats, so the car's last z is at size - 4 - 13 + 2.
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z});
        }
        for (WheelCollider* w : car.wheels) trace.push_back(w->rpm());
    }
    return trace;
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneAreBitIdentical) {
    const std::vector<float> first = RunScene();
    const std::vector<float> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, not values, so even 0.0 against -0.0 would count as a difference.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // And something happened: the car drove off.
    EXPECT_GT(std::fabs(first[first.size() - 4 - 13 + 2]), 5.0f);
}

// Physics components built from scene content, with their fields.
TEST(PhysicsContent, AScenesBodiesCollidersAndWheelsComeFromTheirFields) {
    Engine::Options options;
    options.frameTime = 0.02f;
    Engine engine(std::move(options));
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
      {"name": "Zone", "position": [0, 3, 0], "components": [{"type": "SphereCollider", "radius": 1.5, "isTrigger": true}]},
      {"name": "Cart", "position": [0, 1, 0], "components": [
         {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 0.5, 2]},
         {"type": "Rigidbody", "mass": 300, "constraints": 112, "drag": 0.5}],
       "children": [
         {"name": "Wheel", "position": [0, 0.3, 0.8], "components": [{"type": "WheelCollider", "radius": 0.3,
           "suspensionDistance": 0.25, "suspensionSpring": {"spring": 20000, "damper": 2000, "targetPosition": 0.4},
           "forwardFriction": {"stiffness": 2}, "sidewaysFriction": {"extremumSlip": 0.3}}]}]}
    ]})");
    // Set before Boot(0), which loads entry 0 of this list. The builder holds the document by
    // reference, so the document has to outlive the load.
    SceneManager::SetBuildList({{"Content", [&doc](Scene&, std::string* error) {
                                     return Content::BuildScene(doc, "inline.json", error);
                                 }}});
    ASSERT_TRUE(engine.Boot(0));
    auto* cart = GameObject::Find("Cart");
    ASSERT_NE(cart, nullptr);
    auto* rb = cart->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 300.0f);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    // The body is already registered with the simulation after the boot, before any frame has run.
    EXPECT_NE(rb->bodyId(), kInvalidId);
    EXPECT_EQ(cart->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_TRUE(GameObject::Find("Zone")->GetComponent<SphereCollider>()->isTrigger);
    auto* w = GameObject::Find("Cart/Wheel")->GetComponent<WheelCollider>();
    EXPECT_EQ(w->attachedRigidbody(), rb);
    EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 0.4f);
    EXPECT_FLOAT_EQ(w->forwardFriction.stiffness, 2.0f);
    EXPECT_FLOAT_EQ(w->forwardFriction.extremumSlip, 0.4f);  // unset members keep their defaults
    EXPECT_FLOAT_EQ(w->sidewaysFriction.extremumSlip, 0.3f);
    // Two seconds for the cart to drop and settle on its wheel.
    engine.RunFrames(100);
    EXPECT_TRUE(w->isGrounded());
    // Read from the simulation's own wheel description, which shows that the value went beyond the
    // component's field.
    EXPECT_NEAR(PhysicsSystem::Current().world().GetWheelDesc(w->wheelId()).suspensionDistance, 0.25f, 1e-6f);
}

}  // namespace
}  // namespace physics_test

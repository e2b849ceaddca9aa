#pragma once
// An Engine with one empty scene whose frame is exactly one fixed step, and helpers that build physics
// objects in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/Physics.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace physics_test {

// A box collider of that size on a new object at position: static, or whatever a body added later makes it.
engine::GameObject* MakeBox(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                            bool trigger = false);

// Writes every contact callback it receives as "<Kind>:<other object's name>".
class Recorder final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* c) override { Log("TriggerEnter", c); }
    void OnTriggerStay(engine::Collider* c) override { Log("TriggerStay", c); }
    void OnTriggerExit(engine::Collider* c) override { Log("TriggerExit", c); }
    void OnCollisionEnter(const engine::Collision& c) override { LogCollision("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { LogCollision("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { LogCollision("CollisionExit", c); }

    std::vector<std::string> log;
    std::vector<engine::Collision> collisions;

    // The log with runs of identical entries folded: "TriggerStay:Ball x3".
    std::vector<std::string> Folded() const;
    void Clear() {
        log.clear();
        collisions.clear();
    }

private:
    void Log(const char* kind, engine::Collider* c);
    void LogCollision(const char* kind, const engine::Collision& c);
};

// An engine of its own with one empty scene, booted, whose frame is one fixed step of 0.02 s: for runs that
// compare two engines side by side.
struct StepEngine {
    StepEngine();
    engine::Engine engine;
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // One frame each; a frame is one fixed step.
    void Steps(int n) { engine_.RunFrames(n); }

    engine::GameObject* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                            bool trigger = false);
    engine::GameObject* Sphere(const std::string& name, engine::Vector3 position, float radius,
                               bool trigger = false);
    engine::GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    engine::Rigidbody* Body(engine::GameObject* go, float mass = 1.0f, bool gravity = true);
    // A 1 kg unit crate "Crate" dropped onto the ground (made by the caller) and stepped long enough to
    // sleep.
    engine::Rigidbody* RestingCrate();

    engine::Engine engine_{StepOptions()};

private:
    friend struct StepEngine;
    static engine::Engine::Options StepOptions();
};

}  // namespace physics_test

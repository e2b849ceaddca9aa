#pragma once
// A flat 400 x 400 ground box and code-built cars on it: a box body on four suspended wheels.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"
#include "packages/CarController.h"

namespace platform::worldtest {

using namespace engine;

struct CarParts {
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;
    CarController* car = nullptr;
    WheelCollider* wheels[4] = {};  // FL, FR, RL, RR as built
};

inline const char* const kWheelNames[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};

// wheelNames: the child objects' names (the controller finds the wheels by them or by their place).
inline CarParts BuildCar(const std::string& name, Vector3 position,
                         const char* const* wheelNames = kWheelNames) {
    CarParts p;
    p.object = GameObject::Create(name);
    p.object->transform()->set_position(position);
    p.body = p.object->AddComponent<Rigidbody>();
    p.body->mass = 1200.0f;
    auto* box = p.object->AddComponent<BoxCollider>();
    box->center = Vector3(0.0f, 0.45f, 0.0f);
    box->size = Vector3(1.7f, 0.5f, 4.0f);
    const Vector3 at[4] = {
        {-0.8f, 0.0f, 1.3f}, {0.8f, 0.0f, 1.3f}, {-0.8f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create(wheelNames[i]);
        w->transform()->SetParent(p.object->transform(), false);
        w->transform()->set_localPosition(at[i]);
        p.wheels[i] = w->AddComponent<WheelCollider>();
        p.wheels[i]->radius = 0.35f;
        p.wheels[i]->suspensionDistance = 0.25f;
    }
    p.car = p.object->AddComponent<CarController>();
    return p;
}

inline void BuildGround() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->set_position(Vector3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->size = Vector3(400.0f, 1.0f, 400.0f);
}

// Engine with one scene holding the ground and whatever `extra` builds; input and capture reset.
class WorldScene : public ::testing::Test {
protected:
    void Boot(std::function<void()> extra = {}) {
        SceneManager::SetBuildList({{"World", [extra](Scene&, std::string*) {
                                         BuildGround();
                                         if (extra) extra();
                                         return true;
                                     }}});
        ASSERT_TRUE(engine.Boot(0));
    }
    void TearDown() override { Input::Reset(); }
    void Hold(const std::string& key, bool down) { Input::SetKey(key, down); }

    Engine engine;
};

}  // namespace platform::worldtest

#pragma once
// A city-scene test bed built in code: one engine with a fixed frame time, a scene filled by the test
// before any Awake runs, and small helpers for the objects the vehicles and the officer meet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"

namespace gameplay_test {

using engine::GameObject;
using engine::Vector3;

inline engine::Engine::Options FrameOptions(float frameTime) {
    engine::Engine::Options o;
    o.frameTime = frameTime;
    o.seed = 7;
    return o;
}

inline GameObject* Make(const std::string& name, Vector3 position = {0, 0, 0},
                        const std::string& tag = "Untagged", GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->set_position(position);
    go->set_tag(tag);
    return go;
}

inline engine::BoxCollider* Box(GameObject* go, Vector3 size, bool trigger) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

// A body that code moves: no gravity, kinematic.
inline engine::Rigidbody* KinematicBody(GameObject* go) {
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = true;
    return rb;
}

inline size_t CountLogs(engine::LogType type, const std::string& fragment = "") {
    size_t n = 0;
    for (const auto& l : engine::Debug::Captured())
        if (l.type == type && l.message.find(fragment) != std::string::npos) ++n;
    return n;
}

class SceneTest : public ::testing::Test {
protected:
    explicit SceneTest(float frameTime = 0.02f) : engine_(FrameOptions(frameTime)) {}
    void TearDown() override { engine::Debug::StopCapture(); }

    // Builds the scene with `build` (objects get their callbacks once it returns) and opens it.
    void Load(std::function<void()> build) {
        engine::SceneManager::SetBuildList({{"Test", [build](engine::Scene&, std::string*) {
                                                 build();
                                                 return true;
                                             }}});
        engine::Debug::StartCapture();
        ASSERT_TRUE(engine_.Boot(0));
    }

    engine::Engine engine_;
};

}  // namespace gameplay_test

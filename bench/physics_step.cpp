// Cost of one physics step on a city block: ground, ten buildings, five cars driving in circles on four
// wheels each, and a hundred loose crates. The step is the whole fixed-step work of the physics system:
// code changes into the world, Bullet's step with the wheels, poses back to Transforms, callbacks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"

namespace {

using namespace engine;

struct CityBlock {
    std::vector<Rigidbody*> crates;
    std::vector<WheelCollider*> wheels;
};

GameObject* StaticBox(const char* name, Vector3 position, Vector3 size) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

void Car(CityBlock& city, Vector3 position, float yaw) {
    auto* root = GameObject::Create("Car");
    root->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    auto* box = root->AddComponent<BoxCollider>();
    box->center = {0, 0.8f, 0};
    box->size = {1.8f, 0.6f, 4.2f};
    root->AddComponent<Rigidbody>()->set_mass(1200);
    const Vector3 places[4] = {{-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        auto* go = GameObject::Create("Wheel");
        go->transform()->SetParent(root->transform(), false);
        go->transform()->set_localPosition(places[i]);
        auto* w = go->AddComponent<WheelCollider>();
        w->radius = 0.35f;
        w->suspensionDistance = 0.2f;
        w->motorTorque = i >= 2 ? 300.0f : 0.0f;
        w->steerAngle = i < 2 ? 12.0f : 0.0f;  // circles of about 12 m
        city.wheels.push_back(w);
    }
}

CityBlock Build() {
    CityBlock city;
    StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>(i % 5) * 40.0f - 80.0f, z = i < 5 ? -60.0f : 60.0f;
        StaticBox("Building", {x, 10, z}, {20, 20, 20});
    }
    for (int i = 0; i < 5; ++i) Car(city, {static_cast<float>(i) * 30.0f - 60.0f, 0.6f, 0}, static_cast<float>(i) * 72.0f);
    for (int i = 0; i < 100; ++i) {
        auto* crate = StaticBox("Crate", {static_cast<float>(i % 10) * 3.0f - 15.0f, 0.5f + static_cast<float>(i / 50),
                                          static_cast<float>(i / 10 % 5) * 3.0f + 25.0f},
                                {1, 1, 1});
        auto* rb = crate->AddComponent<Rigidbody>();
        rb->set_mass(20);
        city.crates.push_back(rb);
    }
    return city;
}

template <bool kKeepAwake>
void StepCityBlock(benchmark::State& state) {
    Engine engine;
    CityBlock city;
    SceneManager::SetBuildList({{"Bench", [&city](Scene&, std::string*) {
                                     city = Build();
                                     return true;
                                 }}});
    engine.Boot(0);
    PhysicsSystem& physics = PhysicsSystem::Current();
    for (int i = 0; i < 100; ++i) physics.FixedStep(0.02f);  // cars rolling, crates settled
    for (auto _ : state) {
        if constexpr (kKeepAwake)
            for (Rigidbody* rb : city.crates) rb->WakeUp();
        physics.FixedStep(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(city.crates.size() + 5);
    state.counters["wheels"] = static_cast<double>(city.wheels.size());
}

void BM_PhysicsStepCityBlock(benchmark::State& s) { StepCityBlock<false>(s); }
void BM_PhysicsStepCityBlockAllAwake(benchmark::State& s) { StepCityBlock<true>(s); }

BENCHMARK(BM_PhysicsStepCityBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCityBlockAllAwake)->Unit(benchmark::kMicrosecond);

}  // namespace

// What a frame costs as the city grows while what moves in it does not: the shipped city's buildings and
// parked cars (read from its scene file: box colliders, kinematic bodies on four wheels, held by their
// brakes) copied 1, 10 and 25 times, each copy in its own cell of the ground, with one driven car in the
// first cell in every size. Parked cars are kinematic: once settled they rest in the physics world, their
// wheels skipped, until something could make them differ.
//
// One world holds all 25 copies; a size turns on its first N cells and off the rest. Rounds interleave the
// sizes, each with those skips on and off, and the medians give the ratios "x10" and "x25" to the one-copy
// frame ("..._all" with every wheel stepped and every parked car awake every step, as before the skips).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Timing.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"

namespace {

using bench::Median;

using namespace engine;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kCopies = 25;
constexpr float kCell = 900.0f;  // the shipped ground is 800 m square

Vector3 Vec(const Json& j, Vector3 fallback = {}) {
    return j.is_array() && j.size() == 3 ? Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>())
                                         : fallback;
}

const Json kNone = Json::array();

const Json& Listed(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : kNone;
}

const Json* ComponentOf(const Json& o, const char* type) {
    for (const Json& c : Listed(o, "components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

void AddBoxes(GameObject* go, const Json& o) {
    for (const Json& c : Listed(o, "components")) {
        if (c.value("type", "") != "BoxCollider") continue;
        auto* box = go->AddComponent<BoxCollider>();
        box->center = Vec(c.value("center", Json()));
        box->size = Vec(c.value("size", Json()), {1, 1, 1});
        box->isTrigger = c.value("isTrigger", false);
    }
}

GameObject* Place(const Json& o, Transform* parent, Vector3 offset) {
    auto* go = GameObject::Create(o.value("name", "Object"));
    if (parent) go->transform()->SetParent(parent, false);
    const Vector3 euler = Vec(o.value("rotation", Json()));
    go->transform()->set_localPosition(Vec(o.value("position", Json())) + offset);
    go->transform()->set_localRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    return go;
}

// A car from the scene: its body, its box colliders (the entry trigger's too) and its wheels.
GameObject* BuildCar(const Json& car, Vector3 offset, std::vector<WheelCollider*>& wheels) {
    GameObject* root = Place(car, nullptr, offset);
    const Json& rb = *ComponentOf(car, "Rigidbody");
    auto* body = root->AddComponent<Rigidbody>();
    body->set_mass(rb.value("mass", 1000.0f));
    body->set_isKinematic(true);
    const float brake = ComponentOf(car, "CarController") ? 1500.0f : 0.0f;
    for (const Json& child : Listed(car, "children")) {
        const Json* w = ComponentOf(child, "WheelCollider");
        if (!w && !ComponentOf(child, "BoxCollider")) continue;
        GameObject* go = Place(child, root->transform(), {});
        AddBoxes(go, child);
        if (!w) continue;
        auto* wheel = go->AddComponent<WheelCollider>();
        wheel->radius = w->value("radius", 0.35f);
        wheel->suspensionDistance = w->value("suspensionDistance", 0.2f);
        wheel->brakeTorque = brake;
        wheels.push_back(wheel);
    }
    return root;
}

// Drives its car in a wide circle: rear wheels pulling, front wheels turned.
class Driver final : public Component {
public:
    std::vector<WheelCollider*> wheels;
    void Update() override {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->brakeTorque = 0.0f;
            if (i < 2)
                wheels[i]->steerAngle = 10.0f;
            else
                wheels[i]->motorTorque = 400.0f;
        }
    }
};

struct City {
    std::vector<std::vector<GameObject*>>
        cells;  // the root objects of each copy (cars are roots, as shipped)
};

City Build(const Json& scene) {
    City city;
    for (int copy = 0; copy < kCopies; ++copy) {
        const Vector3 offset(static_cast<float>(copy % 5) * kCell, 0, static_cast<float>(copy / 5) * kCell);
        std::vector<GameObject*>& cell = city.cells.emplace_back();
        for (const Json& o : scene["objects"]) {
            if (o.value("name", "") == "City") {
                for (const Json& part : Listed(o, "children")) {
                    if (!ComponentOf(part, "BoxCollider")) continue;
                    GameObject* go = Place(part, nullptr, offset);
                    AddBoxes(go, part);
                    cell.push_back(go);
                }
            } else if (ComponentOf(o, "Rigidbody") && ComponentOf(o, "CarController")) {
                std::vector<WheelCollider*> wheels;
                cell.push_back(BuildCar(o, offset, wheels));
            }
        }
    }
    // The driven car: a copy of the first car of the scene, in the first cell, off the parked ones' places.
    for (const Json& o : scene["objects"]) {
        if (!ComponentOf(o, "CarController") || o.value("name", "") == "CrashedCar") continue;
        std::vector<WheelCollider*> wheels;
        Json driven = o;
        driven["position"] = Json::array({40, 0.2, -40});
        GameObject* car = BuildCar(driven, {}, wheels);
        car->GetComponent<Rigidbody>()->set_isKinematic(false);
        car->AddComponent<Driver>()->wheels = wheels;
        break;
    }
    return city;
}

void BM_CityScale(benchmark::State& state) {
    std::ifstream in(std::string(CITYPATROL_CONTENT_DIR) + "/scenes/NewEnvironment.json");
    const Json scene = Json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        state.SkipWithError("the shipped city's scene file could not be read");
        return;
    }
    Engine::Options options;
    options.frameTime = 0.02f;
    Engine engine(std::move(options));
    City city;
    SceneManager::SetBuildList({{"City", [&](Scene&, std::string*) {
                                     city = Build(scene);
                                     return true;
                                 }}});
    if (!engine.Boot(0)) {
        state.SkipWithError("the generated city did not load");
        return;
    }
    PhysicsWorld& world = PhysicsSystem::Current().world();
    const int sizes[3] = {1, 10, 25};
    std::map<std::string, std::vector<double>> samples;
    auto measure = [&](int size, bool skip) {
        for (int i = 0; i < kCopies; ++i)
            for (GameObject* go : city.cells[static_cast<std::size_t>(i)]) go->SetActive(i < size);
        world.SetSkipSettledWheels(skip);
        world.SetRestKinematicBodies(skip);
        for (int i = 0; i < 30; ++i) engine.StepFrame();  // parked cars settle on their brakes
        const auto start = Clock::now();
        constexpr int kFrames = 100;
        for (int i = 0; i < kFrames; ++i) engine.StepFrame();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
    };
    for (auto _ : state) {
        double total = 0;
        for (bool skip : {true, false}) {
            for (int size : sizes) {
                const double us = measure(size, skip);
                samples[std::to_string(size) + (skip ? "" : "_all")].push_back(us);
                total += us;
            }
        }
        state.SetIterationTime(total * 1e-6);
    }
    const double one = Median(samples["1"]), oneAll = Median(samples["1_all"]);
    if (!(one > 0.0 && oneAll > 0.0)) return;
    state.counters["frame1_us"] = one;
    state.counters["x10"] = Median(samples["10"]) / one;
    state.counters["x25"] = Median(samples["25"]) / one;
    state.counters["x10_all"] = Median(samples["10_all"]) / oneAll;
    state.counters["x25_all"] = Median(samples["25_all"]) / oneAll;
}

BENCHMARK(BM_CityScale)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

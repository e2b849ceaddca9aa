/*
 * Creates the scene's objects and returns the crate bodies and wheels that a benchmark goes on to
 * move. Build lays everything out, using StaticBox for the plain boxes and Car for the vehicles.
 * Car appends four wheels per call, so wheels[4 * n] is the first wheel of car n. The returned
 * struct holds plain pointers and frees nothing.
 */
#pragma once
// The benchmarks' city block: ground, ten buildings, five cars driving in circles on four wheels each, and
// a hundred loose crates, built into the scene being constructed.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"

namespace bench {

using namespace engine;

struct CityBlock {
    std::vector<Rigidbody*> crates;
    std::vector<WheelCollider*> wheels;
};

inline GameObject* StaticBox(const char* name, Vector3 position, Vector3 size) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

inline void Car(CityBlock& city, Vector3 position, float yaw) {
    auto* root = GameObject::Create("Car");
    root->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    auto* box = root->AddComponent<BoxCollider>();
    box->center = {0, 0.8f, 0};
    box->size = {1.8f, 0.6f, 4.2f};
    root->AddComponent<Rigidbody>()->set_mass(1200);
    // The order matters: the loop steers the first two, at z = 1.3, and drives the last two, at z
    // = -1.3.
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

inline CityBlock Build() {
    CityBlock city;
    // One unit thick and centred at -0.5, so its top lies at y = 0, where the buildings and the
    // lower crates rest.
    StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < 10; ++i) {
        // Two rows of five, 40 apart: building 7 stands at x = 2 * 40 - 80 = 0, z = 60.
        const float x = static_cast<float>(i % 5) * 40.0f - 80.0f, z = i < 5 ? -60.0f : 60.0f;
        StaticBox("Building", {x, 10, z}, {20, 20, 20});
    }
    for (int i = 0; i < 5; ++i) Car(city, {static_cast<float>(i) * 30.0f - 60.0f, 0.6f, 0}, static_cast<float>(i) * 72.0f);
    for (int i = 0; i < 100; ++i) {
        // Ten columns, five rows and two layers: crate 73 gets x = 3 * 3 - 15 = -6, y = 0.5 + 1 =
        // 1.5 and z = 2 * 3 + 25 = 31. StaticBox adds only a collider; the Rigidbody below lets
        // the crate move.
        auto* crate = StaticBox("Crate", {static_cast<float>(i % 10) * 3.0f - 15.0f, 0.5f + static_cast<float>(i / 50),
                                          static_cast<float>(i / 10 % 5) * 3.0f + 25.0f},
                                {1, 1, 1});
        auto* rb = crate->AddComponent<Rigidbody>();
        rb->set_mass(20);
        city.crates.push_back(rb);
    }
    return city;
}

}  // namespace bench

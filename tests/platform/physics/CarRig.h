/*
 * Builds a drivable car out of scene objects and keeps plain pointers to its parts. Make has to
 * come first, since the other methods dereference those pointers unchecked. Drive then stores
 * torque and steering on the wheels for the following physics steps to use, while ForwardSpeed and
 * PushTransforms read back what the steps did.
 */
#pragma once
// A four-wheeled car body built in code: a box body and four wheel colliders on child objects.
#include <cstdint>
#include <vector>

#include "BitRecords.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/core/Transform.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"

namespace physics_test {

struct CarRig {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    static CarRig Make(const char* name, engine::Vector3 position, float yawDegrees = 0.0f, float targetPosition = 0.5f) {
        using namespace engine;
        CarRig car;
        car.root = GameObject::Create(name);
        car.root->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yawDegrees, 0));
        auto* box = car.root->AddComponent<BoxCollider>();
        box->center = {0, 0.8f, 0};
        box->size = {1.8f, 0.6f, 4.2f};
        car.body = car.root->AddComponent<Rigidbody>();
        car.body->set_mass(1200);
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        const Vector3 places[4] = {{-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            auto* go = GameObject::Create(names[i]);
            // Parented first, so the position set next is relative to the root and the wheel
            // follows the car's place and yaw.
            go->transform()->SetParent(car.root->transform(), false);
            go->transform()->set_localPosition(places[i]);
            auto* w = go->AddComponent<WheelCollider>();
            w->radius = 0.35f;
            w->suspensionDistance = 0.2f;
            w->suspensionSpring = {35000.0f, 4500.0f, targetPosition};
            car.wheels[i] = w;
        }
        return car;
    }

    // Rear-wheel drive with front steering, brakes on all four: Drive(600, 0, 15) gives wheels 0
    // and 1 a 15 degree angle and no motor, and wheels 2 and 3 motor torque 600 and no angle.
    void Drive(float motor, float brake, float steer) {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->motorTorque = i >= 2 ? motor : 0.0f;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
        }
    }

    float ForwardSpeed() const {
        // Signed: negative when the car rolls backwards, and sideways sliding adds nothing.
        return engine::Vector3::Dot(body->velocity(), root->transform()->forward());
    }

    // Every Transform of the car, as bits: its world and local pose and its change version.
    void PushTransforms(std::vector<std::uint32_t>& out) const {
        for (const engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true)) {
            Push(out, t->position());
            Push(out, t->rotation());
            Push(out, t->localPosition());
            Push(out, t->localRotation());
            out.push_back(static_cast<std::uint32_t>(t->changeVersion()));
        }
    }
};

}  // namespace physics_test

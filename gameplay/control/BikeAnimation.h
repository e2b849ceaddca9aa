#pragma once
// The motorbike's rider: feeds his animator with the bike's speed, steering and ground state, pins his
// hands and feet to the bike in the animator's IK pass, and throws him off (ragdoll, crash) when a short
// probe ahead of the bike hits something above speed 50; after the rest time he is seated again.
// It lives on the rider's object, beside his animator.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace game {

class BikeControl;

class BikeAnimation final : public engine::Component {
    ENGINE_COMPONENT(BikeAnimation)
public:
    struct IKPointsClass {
        engine::Ref<engine::Transform> rightHand, leftHand, rightFoot, leftFoot, hips;
        static void Reflect(engine::TypeBuilder<IKPointsClass>& t);
    };

    engine::Ref<engine::Animator> animator;
    bool ikActive = false;
    float RestTime = 5.0f;
    IKPointsClass IKPoints;
    engine::Ref<engine::Transform> myBike;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> eventPoint;
    engine::Ref<engine::AudioSource> crashSound;
    engine::Ref<engine::Rigidbody> bikeRigidbody;
    engine::Ref<BikeControl> BikeScript;
    engine::Vector3 myPosition;
    engine::Quaternion myRotation = engine::Quaternion::identity();
    float timer = 0.0f;
    float steer = 0.0f;
    float speed = 0.0f;
    float groundedTime = 0.0f;
    bool grounded = true;
    int layerMask = ~0;

    // true turns the ragdoll on: the rider's bodies become physical and his colliders are enabled.
    void DisableRagdoll(bool active);

    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

private:
    void Probe();
    void Seat();
};

}  // namespace game

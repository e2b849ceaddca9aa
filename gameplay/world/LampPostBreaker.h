#pragma once
// A lamp post that a car knocks over; put back after a delay, or gone for good.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/models/Audio.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class LampPostBreaker final : public engine::Component {
    ENGINE_COMPONENT(LampPostBreaker)
public:
    static constexpr float kMass = 0.7f;
    static constexpr float kEffectHeight = 1.5f;
    static constexpr float kEffectLifetime = 3.0f;
    static constexpr float kGoneAfter = 3.0f;
    static constexpr float kVolumeAfterBreak = 0.2f;

    std::string carTag = "Car";
    float resetDelay = 5.0f;
    bool shouldReset = true;
    // The effect's prefab path; empty for none.
    std::string breakParticlesPrefab;
    engine::AudioClip breakSound;
    float breakForce = 300.0f;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool isBroken() const { return isBroken_; }

private:
    void Break();
    void ResetLampPost();

    engine::Vector3 originalPosition_;
    engine::Quaternion originalRotation_ = engine::Quaternion::identity();
    engine::Ref<engine::Rigidbody> rb_;
    engine::Ref<engine::BoxCollider> box_;
    engine::Ref<engine::AudioSource> audioSource_;
    bool isBroken_ = false;
};

}  // namespace game

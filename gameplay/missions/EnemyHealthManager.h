#pragma once
// The car of a stop-the-car mission: three rams destroy it, and 4.5 seconds later it is put back and the
// mission completes.
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"

namespace engine {
class Rigidbody;
}
namespace platform {
class CarAIController;
class CarController;
}  // namespace platform

namespace game {

class EnemyHealthManager final : public engine::Component {
    ENGINE_COMPONENT(EnemyHealthManager)
public:
    static constexpr float kHitDamage = 33.0f;
    static constexpr float kDeathDelay = 4.5f;

    engine::Ref<engine::GameObject> m_SmokeParticles;
    engine::Ref<engine::GameObject> m_FireParticles;
    engine::Ref<engine::GameObject> m_HealthCanvas;
    engine::Ref<engine::GameObject> m_ParentObject;
    engine::Ref<engine::Transform> m_ResetTransform;
    engine::Ref<engine::Image> m_HealthBar;
    engine::Ref<platform::CarAIController> aI_Controller;
    engine::Ref<platform::CarController> carController;
    engine::Ref<engine::Rigidbody> mRigidbody;
    std::int32_t hitCount = 3;
    float currentHealth = 100.0f;
    bool hitByPlayer = false;

    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The pose, effects and counters of the start. Also every mission failure's handler: a failure
    // drops the completion still pending from a death.
    void ResetTransform();

private:
    void CountHit(engine::GameObject* other);
    void SetParticles();
    void EnemyDied();
    void ResetState();
    void SetHitBoolFalse() { hitByPlayer = false; }
    void MissionComplete();
    void SetDrivers(bool on);

    bool subscribed_ = false;
};

}  // namespace game

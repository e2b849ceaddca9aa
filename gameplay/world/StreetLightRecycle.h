#pragma once
// A street light the player can push over: hidden a while after a knock, and put back once the player
// is far away.
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {
class BoxCollider;
class CapsuleCollider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace game {

class StreetLightRecycle final : public engine::Component {
    ENGINE_COMPONENT(StreetLightRecycle)
public:
    static constexpr float kFarAway = 100.0f;
    static constexpr float kDisplaced = 0.5f;
    static constexpr float kPhysicsBackAfterReappearing = 0.5f;

    bool PlayerCanCollision = false;
    bool PlayerCarCanCollision = true;
    float resetKinematicTime = 1.0f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    bool hidden() const { return hidden_; }
    float DisappearTime() const { return DisappearTime_; }
    float AppearTime() const { return AppearTime_; }

private:
    engine::Coroutine DisplacementCheck();
    void Reschedule(std::string_view method, float seconds, void (StreetLightRecycle::*step)());
    bool LeftItsPlace() const;
    void SetKinematic(bool on);
    void RecycleDelay();
    void ReSetItem();
    void resetKinematic() { SetKinematic(false); }

    float DisappearTime_ = 5.0f;
    float AppearTime_ = 30.0f;
    engine::Vector3 oldPoisition_;
    engine::Vector3 oldRatation_;
    engine::Ref<engine::Rigidbody> rb_;
    engine::Ref<engine::Renderer> renderer_;
    engine::Ref<engine::BoxCollider> box_;
    engine::Ref<engine::CapsuleCollider> capsule_;
    bool hidden_ = false;
};

}  // namespace game

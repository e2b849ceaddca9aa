#pragma once
// The helicopter's flight controller.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

class HelicopterController final : public engine::Component {
    ENGINE_COMPONENT(HelicopterController)
public:
    // A tuning value, not a measured speed; the pedestrian-hit rule compares it with 20.
    float ForwardForce = 10.0f;
    // The cockpit and the outside camera views; leaving the helicopter goes back to the outside one.
    engine::Ref<engine::GameObject> InsideCameraView;
    engine::Ref<engine::GameObject> MainCameraView;
    // The HUD's leave button, shown while the helicopter stands on the ground with a low throttle.
    engine::Ref<engine::GameObject> m_HelicopterLeaveBtn;
    float groundCheckDistance = 0.1f;
    int groundLayer = ~(1 << 2);

    float EngineForce() const { return _engineForce; }
    bool IsGrounded() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _engineForce = 0.0f;
};

}  // namespace game

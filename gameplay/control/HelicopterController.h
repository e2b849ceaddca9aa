#pragma once
// The helicopter's flight: a throttle (the engine force) and smoothed move, turn and tilt values from the
// control panel's inputs become lift or descent, yaw torque and forward thrust on the rigid body each
// physics step; the model tilts with the input and stays inside a circle and a height band round the map
// centre. Enabling the component starts the engine, disabling it stops it.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "gameplay/control/PressedKeyCode.h"

namespace engine {
class AudioSource;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class ControlPanel;
class FollowTargetCamera;
class HelicopterRotor;

class HelicopterController final : public engine::Component {
    ENGINE_COMPONENT(HelicopterController)
public:
    engine::Ref<engine::AudioSource> HelicopterSound;
    engine::Ref<game::ControlPanel> ControlPanel;
    engine::Ref<engine::Rigidbody> HelicopterModel;
    engine::Ref<HelicopterRotor> MainRotorController;
    engine::Ref<HelicopterRotor> SubRotorController;
    engine::Ref<engine::GameObject> m_HelicopterLeaveBtn;
    float TurnForce = 3.0f;
    // A tuning value, not a measured speed; the pedestrian-hit rule compares it with 20.
    float ForwardForce = 10.0f;
    float ForwardTiltForce = 20.0f;
    float TurnTiltForce = 30.0f;
    float EffectiveHeight = 100.0f;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    engine::Ref<game::FollowTargetCamera> FollowTargetCamera;
    float groundCheckDistance = 0.1f;
    int groundLayer = ~(1 << 2);
    float MaxEngineForce = 50.0f;
    float MinEngineForce = -50.0f;
    engine::Vector2 hMove;
    engine::Vector2 hTilt;
    float hTurn = 0.0f;
    bool IsOnGround = true;
    engine::Ref<engine::Transform> mapCenter;
    float allowedRadius = 500.0f;
    float minHeight = 10.0f;
    float maxHeight = 200.0f;
    engine::Ref<engine::GameObject> InsideCameraView;
    engine::Ref<engine::GameObject> MainCameraView;
    bool shouldMoveDown = false;

    float EngineForce() const { return _engineForce; }
    void set_EngineForce(float f);
    bool IsGrounded() const;

    void OnKeyPressed(const std::vector<PressedKeyCode>& keys);
    void OnKeyReleased(const std::vector<PressedKeyCode>& keys);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;

private:
    void LiftProcess(engine::Rigidbody& body);
    void LandProcess(engine::Rigidbody& body);
    void MoveProcess(engine::Rigidbody& body);
    void TiltProcess(engine::Rigidbody& body);
    void EnforceBoundary(engine::Rigidbody& body);

    float _engineForce = 0.0f;
    // The panel subscribed to, so that a panel swapped in content later is not left holding this controller.
    engine::Ref<game::ControlPanel> subscribed_;
};

}  // namespace game

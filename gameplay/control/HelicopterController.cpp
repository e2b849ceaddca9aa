/*
 * Key events change the throttle and the move vector; FixedUpdate later turns these into forces,
 * tilt and a bounded position. Update refreshes the ground state with a ray cast, and that state
 * blocks steering keys, helps choose between lift and descent and gates the leave button. Throttle
 * keys go through set_EngineForce so that rotors and sound follow, while enabling and disabling
 * write the force directly. Handlers are added once in Start and come off in OnDestroy, not with
 * each enable or disable.
 */
#include "gameplay/control/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/models/Audio.h"
#include "gameplay/control/ControlPanel.h"
#include "gameplay/control/FollowTargetCamera.h"
#include "gameplay/control/HelicopterRotor.h"
#include "physics/Collision.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace game {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using K = PressedKeyCode;

void HelicopterController::Reflect(engine::TypeBuilder<HelicopterController>& t) {
    t.Field("HelicopterSound", &HelicopterController::HelicopterSound)
        .Field("ControlPanel", &HelicopterController::ControlPanel)
        .Field("HelicopterModel", &HelicopterController::HelicopterModel)
        .Field("MainRotorController", &HelicopterController::MainRotorController)
        .Field("SubRotorController", &HelicopterController::SubRotorController)
        .Field("m_HelicopterLeaveBtn", &HelicopterController::m_HelicopterLeaveBtn)
        .Field("TurnForce", &HelicopterController::TurnForce)
        .Field("ForwardForce", &HelicopterController::ForwardForce)
        .Field("ForwardTiltForce", &HelicopterController::ForwardTiltForce)
        .Field("TurnTiltForce", &HelicopterController::TurnTiltForce)
        .Field("EffectiveHeight", &HelicopterController::EffectiveHeight)
        .Field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent)
        .Field("turnForcePercent", &HelicopterController::turnForcePercent)
        .Field("FollowTargetCamera", &HelicopterController::FollowTargetCamera)
        .Field("groundCheckDistance", &HelicopterController::groundCheckDistance)
        .Field("groundLayer", &HelicopterController::groundLayer)
        .Field("_engineForce", &HelicopterController::_engineForce)
        .Field("MaxEngineForce", &HelicopterController::MaxEngineForce)
        .Field("MinEngineForce", &HelicopterController::MinEngineForce)
        .Field("hMove", &HelicopterController::hMove)
        .Field("hTilt", &HelicopterController::hTilt)
        .Field("hTurn", &HelicopterController::hTurn)
        .Field("IsOnGround", &HelicopterController::IsOnGround)
        .Field("mapCenter", &HelicopterController::mapCenter)
        .Field("allowedRadius", &HelicopterController::allowedRadius)
        .Field("minHeight", &HelicopterController::minHeight)
        .Field("maxHeight", &HelicopterController::maxHeight)
        .Field("InsideCameraView", &HelicopterController::InsideCameraView)
        .Field("MainCameraView", &HelicopterController::MainCameraView)
        .Field("shouldMoveDown", &HelicopterController::shouldMoveDown);
}
ENGINE_REGISTER_COMPONENT(HelicopterController);

// Above 10 the rotor targets grow with the force; at 10 or less, negative values included, both
// idle at 500. A force of 40 asks 3200 of the main rotor, which the rotor caps at 3000, and 1600
// of the sub rotor, with a sound pitch of 1.0.
void HelicopterController::set_EngineForce(float f) {
    const bool spinning = f > 10.0f;
    if (HelicopterRotor* main = MainRotorController.get()) main->StartRotating(spinning ? 80.0f * f : 500.0f);
    if (HelicopterRotor* sub = SubRotorController.get()) sub->StartRotating(spinning ? 40.0f * f : 500.0f);
    if (engine::AudioSource* sound = HelicopterSound.get())
        sound->pitch = Mathf::Clamp(f / 40.0f, 0.5f, 1.2f);
    _engineForce = f;
}

// The rotors and the sound follow at the next throttle input.
void HelicopterController::OnEnable() {
    // 10 is the highest force at which Update still shows the leave button, so one throttle step,
    // to 12, hides it.
    _engineForce = 10.0f;
    for (HelicopterRotor* rotor : {MainRotorController.get(), SubRotorController.get()})
        if (rotor) rotor->set_enabled(true);
}

void HelicopterController::OnDisable() {
    // Written directly because set_EngineForce(0) would give the rotors their idle target of 500
    // and the sound a pitch of 0.5.
    _engineForce = 0.0f;
    if (engine::AudioSource* sound = HelicopterSound.get()) sound->pitch = 0.0f;
    for (HelicopterRotor* rotor : {MainRotorController.get(), SubRotorController.get()})
        if (rotor) {
            rotor->set_enabled(false);
            rotor->Stop();
        }
}

void HelicopterController::Start() {
    // The game:: prefix is needed because the member ControlPanel hides the class of the same
    // name.
    if (game::ControlPanel* panel = ControlPanel.get()) {
        panel->KeyPressed.Add(this, &HelicopterController::OnKeyPressed);
        panel->KeyReleased.Add(this, &HelicopterController::OnKeyReleased);
        subscribed_.reset(panel);
    }
}

void HelicopterController::OnDestroy() {
    if (game::ControlPanel* panel = subscribed_.get()) {
        panel->KeyPressed.Remove(this, &HelicopterController::OnKeyPressed);
        panel->KeyReleased.Remove(this, &HelicopterController::OnKeyReleased);
    }
    subscribed_.reset();
}

void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
    const float dt = engine::Time::fixedDeltaTime;
    // Without a direction key each axis moves back toward zero by one fixed time step per call: at
    // a step of 0.02, 0.50 becomes 0.48. The keys below replace this default, and when opposite
    // keys are held the later one in the list wins.
    float dY = hMove.y > 0.0f ? -dt : (hMove.y < 0.0f ? dt : 0.0f);
    float dX = hMove.x > 0.0f ? -dt : (hMove.x < 0.0f ? dt : 0.0f);
    engine::Rigidbody* body = HelicopterModel.get();
    const float mass = body ? body->mass : 0.0f;
    for (K key : keys) {
        switch (key) {
            case K::SpeedUpPressed:
                // The clamp comes before the step, so a held throttle tops out at the cap + 2.
                if (_engineForce > MaxEngineForce) set_EngineForce(MaxEngineForce);
                set_EngineForce(_engineForce + 2.0f);
                shouldMoveDown = false;
                break;
            case K::SpeedDownPressed: {
                const float f = _engineForce - 2.0f;
                set_EngineForce(f < MinEngineForce ? MinEngineForce : f);
                shouldMoveDown = true;
                break;
            }
            default:
                // On the ground the steering keys are ignored, so the axes keep easing toward
                // zero; only the throttle works there.
                if (IsOnGround) break;
                if (key == K::ForwardPressed) dY = dt;
                if (key == K::BackPressed) dY = -dt;
                if (key == K::LeftPressed) dX = -dt;
                if (key == K::RightPressed) dX = dt;
                if (body && (key == K::TurnLeftPressed || key == K::TurnRightPressed)) {
                    // The turn weakens with forward or backward input: with the default 1.3 it is
                    // 1.3 times the mass at rest and 0.3 times the mass at full forward.
                    const float sign = key == K::TurnLeftPressed ? -1.0f : 1.0f;
                    body->AddRelativeTorque(
                        Vector3(0.0f, sign * (turnForcePercent - Mathf::Abs(hMove.y)) * mass, 0.0f));
                }
                break;
        }
    }
    hMove.x = Mathf::Clamp(hMove.x + dX, -1.0f, 1.0f);
    hMove.y = Mathf::Clamp(hMove.y + dY, -1.0f, 1.0f);
}

void HelicopterController::OnKeyReleased(const std::vector<PressedKeyCode>& keys) {
    // Letting go of the key ends the descent only; the engine force stays where it was lowered to,
    // and lift resumes from that value.
    if (std::find(keys.begin(), keys.end(), K::SpeedDownPressed) != keys.end()) shouldMoveDown = false;
}

bool HelicopterController::IsGrounded() const {
    const engine::Rigidbody* body = HelicopterModel.get();
    const Vector3 from = body ? body->position() : transform()->position();
    // The helicopter's own hull is never its ground, whatever layer its parts are on.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, Vector3::down(), groundCheckDistance + 0.1f, groundLayer,
                                     engine::QueryTriggerInteraction::Ignore))
        if (!body || hit.rigidbody != body) return true;
    return false;
}

void HelicopterController::Update() {
    IsOnGround = IsGrounded();
    if (engine::GameObject* leave = m_HelicopterLeaveBtn.get())
        leave->SetActive(IsOnGround && _engineForce <= 10.0f);
}

// The collision handlers change the flag only until the next Update, which overwrites it with the
// ray cast's answer.
void HelicopterController::OnCollisionEnter(const engine::Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Ground")) IsOnGround = true;
}

void HelicopterController::OnCollisionExit(const engine::Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Ground")) IsOnGround = false;
}

void HelicopterController::FixedUpdate() {
    engine::Rigidbody* body = HelicopterModel.get();
    if (!body) return;
    // A held descent replaces lift altogether. Once grounded, LiftProcess takes over even if
    // shouldMoveDown is still set, so the extra downward push ends at touchdown.
    if (shouldMoveDown && !IsOnGround)
        LandProcess(*body);
    else
        LiftProcess(*body);
    MoveProcess(*body);
    TiltProcess(*body);
    EnforceBoundary(*body);
}

// Lift fades linearly with world height, not height above the ground or the map centre. With an
// EffectiveHeight of 100, a force of 20 gives 20 per unit of mass at height 0, 10 at height 50 and
// nothing from 100 up, which limits the climb whatever the throttle. It acts along the body's own
// up axis, so a tilted helicopter is also pulled sideways.
void HelicopterController::LiftProcess(engine::Rigidbody& body) {
    const float y = body.transform()->position().y;
    const float share = 1.0f - Mathf::Clamp(y / EffectiveHeight, 0.0f, 1.0f);
    body.AddRelativeForce(Vector3::up() * (body.mass * _engineForce * share));
}

void HelicopterController::LandProcess(engine::Rigidbody& body) {
    // The throttle plays no part here, and scaling by mass makes the added acceleration the same
    // for a light or a heavy body.
    body.AddRelativeForce((engine::Physics::gravity() + Vector3::down() * 5.0f) * body.mass);
}

void HelicopterController::MoveProcess(engine::Rigidbody& body) {
    const float dt = engine::Time::fixedDeltaTime;
    // Turning is damped at high forward input: with x at 1 and the default 1.5, the result is 1 at
    // y = 0, still 1 at y = 0.5, and 0.5 at y = 1.
    const float turn = Mathf::Lerp(hMove.x, hMove.x * (turnTiltForcePercent - Mathf::Abs(hMove.y)), hMove.y);
    // Closes a share of the gap at each step, 6% with a TurnForce of 3 and a step of 0.02, so the
    // yaw builds up and dies away gradually.
    hTurn = Mathf::Lerp(hTurn, TurnForce * turn, dt * TurnForce);
    body.AddRelativeTorque(Vector3(0.0f, hTurn * body.mass, 0.0f));
    // The lower limit of zero means that back input gives no reverse thrust; it only pitches the
    // model and affects turning.
    body.AddRelativeForce(Vector3::forward() * Mathf::Max(0.0f, ForwardForce * hMove.y * body.mass));
}

void HelicopterController::TiltProcess(engine::Rigidbody& body) {
    const float dt = engine::Time::fixedDeltaTime;
    const game::FollowTargetCamera* cam = FollowTargetCamera.get();
    const bool inside = cam && cam->insideCamera;
    float rollFactor = TurnTiltForce;
    // In the inside view roll aims at a quarter of its usual angle, 7.5 instead of 30 at full
    // input, and pitch holds its last value because hTilt.y is not updated.
    if (inside)
        rollFactor = TurnTiltForce * 0.25f;
    else
        hTilt.y = Mathf::Lerp(hTilt.y, ForwardTiltForce * hMove.y, dt);
    hTilt.x = Mathf::Lerp(hTilt.x, rollFactor * hMove.x, dt);
    engine::Transform* model = body.transform();
    // Yaw is read back and kept because the torques produce it; pitch and roll are overwritten at
    // each step.
    const float yaw = model->localEulerAngles().y;
    model->set_localRotation(engine::Quaternion::Euler(hTilt.y, yaw, -hTilt.x));
}

// Limits the horizontal offset to a circle and the height to a band, both measured from the
// centre; without a centre there is no limit. With a radius of 500, an offset of (600, 800) has
// length 1000 and becomes (300, 400), keeping its direction. Only the position is corrected, not
// the velocity.
void HelicopterController::EnforceBoundary(engine::Rigidbody& body) {
    const engine::Transform* centre = mapCenter.get();
    if (!centre) return;
    const Vector3 c = centre->position();
    const Vector3 p = body.position();
    Vector2 offset(p.x - c.x, p.z - c.z);
    if (offset.magnitude() > allowedRadius) offset = offset.normalized() * allowedRadius;
    const float height = Mathf::Clamp(p.y - c.y, minHeight, maxHeight);
    const Vector3 clamped(c.x + offset.x, c.y + height, c.z + offset.y);
    // Inside the bounds the position is not written, leaving the movement to the physics.
    if (clamped != p) body.set_position(clamped);
}

}  // namespace game

#include "gameplay/control/HelicopterController.h"

#include "engine/core/Transform.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace game {

void HelicopterController::Reflect(engine::TypeBuilder<HelicopterController>& t) {
    t.Field("ForwardForce", &HelicopterController::ForwardForce)
        .Field("InsideCameraView", &HelicopterController::InsideCameraView)
        .Field("MainCameraView", &HelicopterController::MainCameraView)
        .Field("m_HelicopterLeaveBtn", &HelicopterController::m_HelicopterLeaveBtn)
        .Field("groundCheckDistance", &HelicopterController::groundCheckDistance)
        .Field("groundLayer", &HelicopterController::groundLayer);
}
ENGINE_REGISTER_COMPONENT(HelicopterController);

void HelicopterController::OnEnable() { _engineForce = 10.0f; }

void HelicopterController::OnDisable() { _engineForce = 0.0f; }

// The ray starts a hand above the skids so that resting on the ground counts as grounded.
bool HelicopterController::IsGrounded() const {
    auto* body = GetComponent<engine::Rigidbody>();
    const engine::Vector3 from = (body ? body->position() : transform()->position()) + engine::Vector3(0, 0.1f, 0);
    return engine::Physics::Raycast(from, engine::Vector3::down(), groundCheckDistance + 0.2f, groundLayer,
                                    engine::QueryTriggerInteraction::Ignore);
}

void HelicopterController::Update() {
    if (m_HelicopterLeaveBtn) m_HelicopterLeaveBtn->SetActive(IsGrounded() && _engineForce <= 10.0f);
}

}  // namespace game

#include "gameplay/missions/MissionData.h"

#include "gameplay/missions/DisableMedicalBox.h"
#include "gameplay/missions/GpsHandler.h"
#include "gameplay/missions/SetGpsToTarget.h"
#include "physics/Collider.h"

namespace game {

void MissionData::Reflect(engine::TypeBuilder<MissionData>& t) {
    t.Field("m_MissionType", &MissionData::m_MissionType)
        .Field("m_TargetTransform", &MissionData::m_TargetTransform)
        .Field("m_IsHaveCutscene", &MissionData::m_IsHaveCutscene)
        .Field("m_MissionCutscene", &MissionData::m_MissionCutscene)
        .Field("m_MissionReward", &MissionData::m_MissionReward)
        .Field("m_MissionTimer", &MissionData::m_MissionTimer)
        .Field("m_MissionTitle", &MissionData::m_MissionTitle)
        .Field("m_MissionText", &MissionData::m_MissionText)
        .Field("m_Icon", &MissionData::m_Icon)
        .Field("MedicalBox", &MissionData::MedicalBox)
        .Field("MedicalBoxDefaultParent", &MissionData::MedicalBoxDefaultParent)
        .Field("DisableMedicalBox", &MissionData::DisableMedicalBox);
}
ENGINE_REGISTER_COMPONENT(MissionData);

void MissionData::OnEnable() {
    Invoke("EnableColliderAfterDelay", 2.0f, [this] { EnableColliderAfterDelay(); });
}

void MissionData::OnDisable() {
    // Left pending, the call would open a hidden zone, or one shown again, before its 2 seconds.
    CancelInvoke("EnableColliderAfterDelay");
    if (auto* zone = GetComponent<engine::Collider>()) zone->set_enabled(false);
}

void MissionData::EnableColliderAfterDelay() {
    if (auto* zone = GetComponent<engine::Collider>()) zone->set_enabled(true);
}

void MissionData::ResetMissionState() {
    if (m_MissionType != MissionType::ProvideHelp || !MedicalBox || !MedicalBoxDefaultParent) return;
    engine::Transform* box = MedicalBox->transform();
    box->SetParent(MedicalBoxDefaultParent.get(), true);
    box->set_localScale({1.0f, 1.0f, 1.0f});
    if (DisableMedicalBox && DisableMedicalBox->MedicalBox) DisableMedicalBox->MedicalBox->SetActive(false);
}

void MissionData::SetupGpsIfNeeded() {
    ActivateMissionTarget();
    if (m_MissionType != MissionType::FindThief || !m_TargetTransform) return;
    engine::Transform* parent = m_TargetTransform->parent();
    SetGpsToTarget* pointer = parent ? parent->gameObject()->GetComponent<SetGpsToTarget>() : nullptr;
    if (!pointer) return;
    pointer->SetGPSAfterDelay();
    // The route follows the thief himself, the target's first child.
    if (m_TargetTransform->childCount() > 0 && pointer->gpsHandler)
        pointer->gpsHandler->Target.reset(m_TargetTransform->GetChild(0));
}

void MissionData::ActivateMissionTarget() {
    if (m_TargetTransform) m_TargetTransform->gameObject()->SetActive(true);
}

}  // namespace game

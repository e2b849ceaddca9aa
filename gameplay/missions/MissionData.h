#pragma once
// The mission of one mission zone: its kind, target, reward, time limit and the texts the HUD
// shows. Set in the scene and only read by code. The zone's one collider is the trigger the
// vehicles watch.
#include <cstdint>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/missions/MissionType.h"

namespace game {

class DisableMedicalBox;

class MissionData final : public engine::Component {
    ENGINE_COMPONENT(MissionData)
public:
    MissionType m_MissionType = MissionType::ReportToOffice;
    engine::Ref<engine::Transform> m_TargetTransform;
    bool m_IsHaveCutscene = false;
    engine::Ref<engine::GameObject> m_MissionCutscene;
    std::int32_t m_MissionReward = 0;
    float m_MissionTimer = 0.0f;
    std::string m_MissionTitle;
    std::string m_MissionText;
    std::string m_Icon;  // sprite name
    // Help missions only.
    engine::Ref<engine::GameObject> MedicalBox;
    engine::Ref<engine::Transform> MedicalBoxDefaultParent;
    engine::Ref<game::DisableMedicalBox> DisableMedicalBox;

    // A zone that reappears cannot prompt during its first 2 seconds.
    void OnEnable() override;
    void OnDisable() override;

    // Puts a help mission's medical box back where it belongs.
    void ResetMissionState();
    // The mission was accepted in its zone: its target appears; a thief's route follows the thief.
    void SetupGpsIfNeeded();

private:
    void ActivateMissionTarget();
    void EnableColliderAfterDelay();
};

}  // namespace game

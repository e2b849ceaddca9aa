/*
 * Switches on the object that holds a mission's target, and does nothing when none is assigned.
 * SetupGpsIfNeeded does no more than this and sets no route itself.
 */
#include "gameplay/missions/MissionData.h"

#include "engine/core/GameObject.h"

namespace game {

void MissionData::Reflect(engine::TypeBuilder<MissionData>& t) {
    t.Field("m_TargetTransform", &MissionData::m_TargetTransform)
        .Field("m_IsHaveCutscene", &MissionData::m_IsHaveCutscene);
}
ENGINE_REGISTER_COMPONENT(MissionData);

void MissionData::SetupGpsIfNeeded() { ActivateMissionTarget(); }

void MissionData::ActivateMissionTarget() {
    if (m_TargetTransform) m_TargetTransform->gameObject()->SetActive(true);
}

}  // namespace game

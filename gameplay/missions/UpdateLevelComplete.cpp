/*
 * Fills the panel's texts once per enabling from the manager's remaining time and current mission;
 * nothing here refreshes them while the panel stays open. Without a manager they keep their
 * earlier content.
 */
#include "gameplay/missions/UpdateLevelComplete.h"

#include <string>

#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"

namespace game {

void UpdateLevelComplete::Reflect(engine::TypeBuilder<UpdateLevelComplete>& t) {
    t.Field("timeLeftReward", &UpdateLevelComplete::timeLeftReward)
        .Field("MissionReward", &UpdateLevelComplete::MissionReward)
        .Field("TotalReward", &UpdateLevelComplete::TotalReward);
}
ENGINE_REGISTER_COMPONENT(UpdateLevelComplete);

void UpdateLevelComplete::OnEnable() {
    MissionManager* missions = MissionManager::Instance.get();
    if (!missions) return;
    const std::int32_t left = missions->GetRemainingTime();
    MissionData* mission = missions->GetCurrentMission();
    // No current mission counts as a reward of 0, so 40 seconds left shows 40, 0 and 40.
    const std::int32_t reward = mission ? mission->m_MissionReward : 0;
    if (timeLeftReward) timeLeftReward->text = std::to_string(left);
    if (MissionReward) MissionReward->text = std::to_string(reward);
    if (TotalReward) TotalReward->text = std::to_string(left + reward);
}

}  // namespace game

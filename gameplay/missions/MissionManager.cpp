#include "gameplay/missions/MissionManager.h"

#include "engine/core/Statics.h"

namespace game {

void MissionManager::Reflect(engine::TypeBuilder<MissionManager>& t) {
    t.Method("UpdateGPSForCurrentMission", &MissionManager::UpdateGPSForCurrentMission)
        .Method("ShowAllMissions", &MissionManager::ShowAllMissions);
}
ENGINE_REGISTER_COMPONENT(MissionManager);

static engine::StaticReset g_resetMissionManager([] {
    MissionManager::Instance.reset();
    MissionManager::OnTriggerTarget.Clear();
    MissionManager::OnMissionCompleted.Clear();
    MissionManager::OnMissionFailed.Clear();
});

void MissionManager::Awake() { Instance.reset(this); }

void MissionManager::MissionComplete() { missionRunning = false; }

// The scene holds no route line and no mission zones for these to act on.
void MissionManager::UpdateGPSForCurrentMission() {}
void MissionManager::ShowAllMissions() {}

}  // namespace game

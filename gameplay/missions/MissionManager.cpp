#include "gameplay/missions/MissionManager.h"

#include "engine/core/Statics.h"

namespace game {

void MissionManager::Reflect(engine::TypeBuilder<MissionManager>&) {}
ENGINE_REGISTER_COMPONENT(MissionManager);

static engine::StaticReset g_resetMissionManager([] { MissionManager::Instance.reset(); });

void MissionManager::Awake() { Instance.reset(this); }

void MissionManager::MissionComplete() { missionRunning = false; }

}  // namespace game

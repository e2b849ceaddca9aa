#include "gameplay/control/GameManager.h"

#include "engine/core/Statics.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/hud/UIManager.h"

namespace game {

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("uIManager", &GameManager::uIManager);
}
ENGINE_REGISTER_COMPONENT(GameManager);

static engine::StaticReset g_resetGameManager([] { GameManager::instance.reset(); });

void GameManager::Awake() {
    if (!instance) instance.reset(this);
}

}  // namespace game

#include "gameplay/world/PlayerController.h"

#include "engine/core/Statics.h"

namespace game {

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>&) {}
ENGINE_REGISTER_COMPONENT(PlayerController);

static engine::StaticReset g_resetPlayerController([] { PlayerController::instance.reset(); });

void PlayerController::Start() { instance.reset(this); }

}  // namespace game

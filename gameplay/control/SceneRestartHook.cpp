/*
 * Requests a reload of the active scene by name, then has the GameManager drop its subscriptions;
 * each step is skipped on its own when its object is absent.
 */
#include "gameplay/control/SceneRestartHook.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "gameplay/control/GameManager.h"

namespace game {

void SceneRestartHook::Reflect(engine::TypeBuilder<SceneRestartHook>& t) {
    t.Method("Restart", &SceneRestartHook::Restart);
}
ENGINE_REGISTER_COMPONENT(SceneRestartHook);

void SceneRestartHook::Restart() {
    if (engine::Scene* active = engine::SceneManager::GetActiveScene()) engine::SceneManager::LoadScene(active->name());
    if (GameManager* gm = GameManager::instance.get()) gm->unsubscribeForcefully();
}

}  // namespace game

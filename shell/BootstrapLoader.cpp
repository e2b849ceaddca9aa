/*
 * Loads the scene named by splashSceneName from Awake; the name is a reflected field, with the
 * header's value as its default.
 */
#include "shell/BootstrapLoader.h"

#include "engine/core/SceneManager.h"

namespace game {

void BootstrapLoader::Reflect(engine::TypeBuilder<BootstrapLoader>& t) {
    t.Field("splashSceneName", &BootstrapLoader::splashSceneName);
}
ENGINE_REGISTER_COMPONENT(BootstrapLoader);

void BootstrapLoader::Awake() { engine::SceneManager::LoadScene(splashSceneName); }

}  // namespace game

/*
 * Loads a scene in the background while a counter drives the progress bar. The counter chases the
 * engine's progress one step a frame, and the new scene is held back until it reaches 100, so even
 * an instant load takes at least 100 frames to get there.
 */
#include "shell/SceneLoader.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "monetization/FirebaseManager.h"

namespace game {

using namespace engine;

void SceneLoader::Reflect(TypeBuilder<SceneLoader>& t) {
    t.Field("progressSlider", &SceneLoader::progressSlider)
        .Field("progressSliderText", &SceneLoader::progressSliderText)
        .Field("loadingPanel", &SceneLoader::loadingPanel)
        .Method("StartLoadingScene", &SceneLoader::StartLoadingScene);
}
static ComponentRegistrar<SceneLoader> g_registrar("SceneLoader", true);

std::string SceneLoader::FormatPercent(float value) {
    char buf[32];
    // The g format drops trailing zeros: 45 gives "45%" and 45.5 gives "45.5%".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return std::string(buf) + "%";
}

Coroutine SceneLoader::LoadSceneAsync(std::string sceneName) {
    if (loading_) co_return;
    asyncOperation = SceneManager::LoadSceneAsync(sceneName);
    if (!asyncOperation) {
        // Not in the build: the current scene stays and the panel stays hidden.
        Debug::LogError("[SceneLoader] Scene '" + sceneName + "' is not in the build; load skipped.");
        co_return;
    }
    // Set after the operation is known to exist, so a scene name that fails does not block a later
    // attempt.
    loading_ = true;
    asyncOperation->allowSceneActivation = false;
    currentProgress = 0;
    bool reachedFull = false;
    if (loadingPanel) loadingPanel->SetActive(true);

    while (!reachedFull) {
        float engineProgress = asyncOperation->progress();
        // Progress of 0.5 gives a goal of 50. From 0.9 on the goal is 100, since activation is not
        // allowed until the counter gets there.
        int goal = engineProgress < 0.9f ? static_cast<int>(engineProgress * 100.0f) : 100;
        if (currentProgress < goal) ++currentProgress;
        if (progressSlider) {
            progressSlider->set_value(static_cast<float>(currentProgress) / 100.0f);
            if (progressSliderText) progressSliderText->text = FormatPercent(progressSlider->value() * 100.0f);
        }
        if (currentProgress == 100) {
            asyncOperation->allowSceneActivation = true;
            reachedFull = true;
            if (sceneName == "New Environment") FirebaseManager::AskPermission();
        }
        co_await NextFrame{};
    }
    co_await WaitForSeconds{0.5f};
    asyncOperation->allowSceneActivation = true;
}

}  // namespace game

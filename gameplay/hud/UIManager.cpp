#include "gameplay/hud/UIManager.h"

#include "engine/core/Statics.h"

namespace game {

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Base<SceneLoader>().Method("StartLoadingScene", &UIManager::StartLoadingScene);
}
ENGINE_REGISTER_COMPONENT(UIManager);

// The two volume fields are the shell's, which resets them itself.
static engine::StaticReset g_resetUIManager([] {
    UIManager::EnterCarTimelineEnabled.Clear();
    UIManager::OnPlayerSelectMission.Clear();
    UIManager::OnPlayerRejectMission.Clear();
    UIManager::enterIndexGUID.clear();
});

void UIManager::EnableTimelineForCarIn() {
    if (!EnterCarTimelineEnabled.empty()) EnterCarTimelineEnabled.Invoke(enterIndexGUID);
}

void UIManager::StartLoadingScene(std::string sceneName) {
    StartCoroutine(LoadSceneAsync(std::move(sceneName)));
}

}  // namespace game

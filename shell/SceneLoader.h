#pragma once
// Base of the scene controllers that load the next scene behind a loading panel: the bar climbs
// at most one percent a frame, the scene is activated at 100, then half a second passes.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UI.h"

namespace game {

class SceneLoader : public engine::Component {
    ENGINE_COMPONENT(SceneLoader)
public:
    // Called by UI buttons with the scene name bound to them. Overrides start LoadSceneAsync.
    virtual void StartLoadingScene(std::string sceneName) = 0;

    // The loading sequence; it does nothing until started with StartCoroutine.
    engine::Coroutine LoadSceneAsync(std::string sceneName);

    // A load is under way; a second request meanwhile is ignored.
    bool IsLoading() const { return loading_; }
    int progress() const { return currentProgress; }

    // "{0}%" as the game shows it: the number in general format with 7 significant digits.
    static std::string FormatPercent(float value);

protected:
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> progressSliderText;
    engine::Ref<engine::GameObject> loadingPanel;
    int currentProgress = 0;

private:
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    bool loading_ = false;
};

}  // namespace game

#pragma once
// The splash loading screen: once the policy is accepted, a bar fills over LoadingDuration seconds
// of game time and then the scene SceneToLoadIndex loads.
#include "engine/core/Coroutine.h"
#include "monetization/SplashCallback.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SplashLoadingDummy final : public SplashCallback {
    ENGINE_COMPONENT(SplashLoadingDummy)
public:
    engine::Ref<engine::Slider> LoadingBar;
    engine::Ref<engine::Text> progressSliderText;
    float LoadingDuration = 7.0f;
    int SceneToLoadIndex = 0;

    void OnPolicyAccepted() override;

private:
    engine::Coroutine LoadingRoutine();
};

}  // namespace game

#pragma once
// The short loading bar shown before a full-screen ad: it gives the mediation network half a
// second to load, then hands over to the ad manager by the ad type it finds when the bar is full.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace game {

class AdSpinner final : public engine::Component {
    ENGINE_COMPONENT(AdSpinner)
public:
    enum class AdType { Interstitial = 0, videoAd = 1 };

    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::GameObject> bg;
    AdType adType = AdType::Interstitial;
    engine::CoroutineHandle fillRoutine;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine FillBar();
    void SetFill(float elapsed, float duration);
};

}  // namespace game

/*
 * Fills the loading bar with a coroutine that starts when the policy is accepted, then loads the
 * next scene. It also holds the reflection and registration of SplashCallback, the abstract base
 * that SplashManager calls through.
 */
#include "monetization/SplashLoadingDummy.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "monetization/AdsManager.h"

namespace game {

void SplashCallback::Reflect(engine::TypeBuilder<SplashCallback>&) {}
static engine::ComponentRegistrar<SplashCallback> g_splashCallbackRegistrar("SplashCallback", true);

void SplashLoadingDummy::Reflect(engine::TypeBuilder<SplashLoadingDummy>& t) {
    t.Field("LoadingBar", &SplashLoadingDummy::LoadingBar)
        .Field("progressSliderText", &SplashLoadingDummy::progressSliderText)
        .Field("LoadingDuration", &SplashLoadingDummy::LoadingDuration)
        .Field("SceneToLoadIndex", &SplashLoadingDummy::SceneToLoadIndex);
}
ENGINE_REGISTER_COMPONENT(SplashLoadingDummy);

void SplashLoadingDummy::OnPolicyAccepted() {
    // Switched on before the routine starts, so it is already set while the bar fills.
    if (AdsManager* kit = AdsManager::Instance()) kit->SetAppOpenAutoShow(true);
    StartCoroutine(LoadingRoutine());
}

engine::Coroutine SplashLoadingDummy::LoadingRoutine() {
    float progress = 0.0f;
    while (progress < 1.0f) {
        // Each frame adds its share of the duration: with 7 seconds and frames of 0.02 seconds,
        // about 350 frames fill the bar. LoadingDuration is a divisor and must be above zero.
        progress += engine::Time::deltaTime / LoadingDuration;
        if (LoadingBar) LoadingBar->set_value(progress);
        if (progressSliderText)
            progressSliderText->text = std::to_string(static_cast<int>(progress * 100.0f)) + " %";
        // Without this wait the loop would run to the end within a single frame, using the same
        // deltaTime throughout.
        co_await engine::NextFrame{};
    }
    engine::SceneManager::LoadScene(SceneToLoadIndex);
}

}  // namespace game

/*
 * Ties the loading bar to the object's active state: enabling starts the coroutine, disabling
 * stops it, so closing the spinner early also cancels the hand-over to the ad manager.
 */
#include "monetization/AdSpinner.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "monetization/AdsManager.h"
#include "services/ServiceRegistry.h"
#include "services/mediation/IMediationSdk.h"

namespace game {

using namespace engine;

void AdSpinner::Reflect(TypeBuilder<AdSpinner>& t) {
    t.Field("loadingBar", &AdSpinner::loadingBar)
        .Field("bg", &AdSpinner::bg)
        .Field("adType", &AdSpinner::adType);
}
ENGINE_REGISTER_COMPONENT(AdSpinner);

void AdSpinner::OnEnable() {
    if (loadingBar) loadingBar->set_fillAmount(0.0f);
    fillRoutine = StartCoroutine(FillBar());
}

void AdSpinner::OnDisable() {
    if (fillRoutine) StopCoroutine(fillRoutine);
}

void AdSpinner::SetFill(float elapsed, float duration) {
    if (loadingBar) loadingBar->set_fillAmount(std::clamp(elapsed / duration, 0.0f, 1.0f));
}

Coroutine AdSpinner::FillBar() {
    if (bg) bg->SetActive(true);
    // Give the mediation network the bar's half second to load what it lacks.
    if (auto sdk = platform::ServiceRegistry::Get<platform::IMediationSdk>()) {
        // Loads for the type set when the bar starts; a request made while it fills can still
        // change the type handed over.
        if (adType == AdType::Interstitial && !sdk->IsInterstitialReady()) sdk->LoadInterstitial();
        if (adType == AdType::videoAd && !sdk->IsRewardedVideoReady()) sdk->LoadRewardedVideo();
    }
    const float duration = 0.5f;
    // The current frame counts already. With frames of 0.25 s the bar shows 0.5, then 1.0, and
    // stays full for one more frame before the loop ends.
    float elapsed = Time::deltaTime;
    SetFill(elapsed, duration);
    co_await NextFrame{};
    while (elapsed < duration) {
        elapsed += Time::deltaTime;
        SetFill(elapsed, duration);
        co_await NextFrame{};
    }
    co_await EndOfFrame{};

    if (bg) bg->SetActive(false);
    AdsManager* manager = AdsManager::Instance();
    if (!manager) co_return;
    // The manager may deactivate this object inside the call, which stops this very coroutine, so
    // no work should follow the hand-over.
    if (adType == AdType::videoAd)
        manager->PlayVideoAdAfterSpinner();
    else if (adType == AdType::Interstitial)
        manager->InterstitialAdShowAfterSpinner();
}

}  // namespace game

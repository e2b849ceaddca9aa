/*
 * Counts unscaled seconds and, at the first touch past 1.0, clears the shared flag, hides its
 * object and turns off the app-open auto show; Start reads the same flag to hide later instances.
 */
#include "monetization/AppOpenAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "monetization/AdsManager.h"

namespace game {

using namespace engine;

void AppOpenAdapter::Reflect(TypeBuilder<AppOpenAdapter>&) {}
ENGINE_REGISTER_COMPONENT(AppOpenAdapter);

static StaticReset g_reset([] { AppOpenAdapter::flag = true; });

void AppOpenAdapter::Start() {
    if (!flag) gameObject()->SetActive(false);
}

void AppOpenAdapter::Update() {
    // Unscaled time keeps counting while the time scale is zero.
    timer += Time::unscaledDeltaTime;
    if (flag && Input::touchCount() > 0 && timer > 1.0f) {
        flag = false;
        gameObject()->SetActive(false);
        if (AdsManager* manager = AdsManager::Instance()) manager->SetAppOpenAutoShow(false);
    }
}

}  // namespace game

/*
 * Adds up unscaled frame time and, past one second, compares a fresh reachability test with the
 * stored one, calling back only on a difference.
 */
#include "monetization/CheckInternetOverTime.h"

#include "engine/core/Time.h"
#include "monetization/AdConstants.h"

namespace game {

void CheckInternetOverTime::Reflect(engine::TypeBuilder<CheckInternetOverTime>&) {}
ENGINE_REGISTER_COMPONENT(CheckInternetOverTime);

void CheckInternetOverTime::Update() {
    timer += engine::Time::unscaledDeltaTime;
    if (!(timer > 1.0f)) return;
    timer = 0.0f;
    const bool online = AdConstants::InternetAvailable();
    if (online == status) return;
    // Stored before the call, so the callback already finds the new status.
    status = online;
    if (statusChanged) statusChanged(online);
}

}  // namespace game

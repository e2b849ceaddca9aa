/*
 * Turns a button press into a request for a rewarded ad at PlacementName and hands AdsManager an
 * action that fires OnRewardComplete. Without a manager the press does nothing.
 */
#include "monetization/RewardedAdAdapter.h"

#include "monetization/AdsManager.h"

namespace game {

using namespace engine;

void RewardedAdAdapter::Reflect(TypeBuilder<RewardedAdAdapter>& t) {
    t.Field("PlacementName", &RewardedAdAdapter::PlacementName)
        .Field("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete)
        .Method("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd);
}
ENGINE_REGISTER_COMPONENT(RewardedAdAdapter);

void RewardedAdAdapter::CallRewardedAd() {
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return;
    // The lambda reaches the event through this, so the listeners invoked are those bound when the
    // reward arrives, not when the button was pressed.
    manager->ShowRewarded(AdsManager::RewardAction(this, [this] { OnRewardComplete.Invoke(); }),
                          PlacementName);
}

}  // namespace game

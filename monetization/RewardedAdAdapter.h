#pragma once
// A button that asks for a rewarded ad at its own placement; the scene binds the reward's listeners.
#include <string>

#include "engine/content/Binding.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class RewardedAdAdapter final : public engine::Component {
    ENGINE_COMPONENT(RewardedAdAdapter)
public:
    std::string PlacementName;
    engine::PersistentEvent<> OnRewardComplete;

    // Bound to the button.
    void CallRewardedAd();
};

}  // namespace game

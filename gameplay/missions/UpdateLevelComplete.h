#pragma once
// The mission-complete panel's three figures: seconds left, the reward and their sum. Only the reward
// is paid; the sum is what the panel shows.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/UI.h"

namespace game {

class UpdateLevelComplete final : public engine::Component {
    ENGINE_COMPONENT(UpdateLevelComplete)
public:
    engine::Ref<engine::Text> timeLeftReward;
    engine::Ref<engine::Text> MissionReward;
    engine::Ref<engine::Text> TotalReward;

    void OnEnable() override;
};

}  // namespace game

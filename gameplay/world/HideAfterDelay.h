#pragma once
// A notice that goes away by itself: its object hides `seconds` of game time after each showing.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class HideAfterDelay final : public engine::Component {
    ENGINE_COMPONENT(HideAfterDelay)
public:
    float seconds = 2.0f;

    void OnEnable() override;
};

}  // namespace game

#pragma once
// The pressed and released look of one of the helicopter's speed buttons.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/UI.h"

namespace game {

class UIButtonState final : public engine::Component {
    ENGINE_COMPONENT(UIButtonState)
public:
    engine::Ref<engine::Image> targetImage;
    std::string releasedSprite;
    std::string pressedSprite;

    void SetPressed(bool isPressed);
};

}  // namespace game

#pragma once
// Button tints: pressed while held (UIButtonColor), or flipped by each press (UIButtonColorToggle).
// They hear the fingers on their object's control through the touch path.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"

namespace game {

class UIButtonColor final : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(UIButtonColor)
public:
    engine::Color releasedColor{1, 1, 1, 1};
    engine::Color pressedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Image> targetImage;

    void Awake() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
};

class UIButtonColorToggle final : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(UIButtonColorToggle)
public:
    engine::Color releasedColor{1, 1, 1, 1};
    engine::Color pressedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Image> targetImage;
    bool IsPressed = false;

    void Awake() override;
    void OnPointerDown() override;
};

}  // namespace game

/*
 * Recolours the Image found on the component's own object when a press arrives. Awake finds the
 * image and gives it the released colour; the pointer handlers then overwrite that colour, and
 * without an image they do nothing. UIButtonColorToggle has no OnPointerUp, so lifting the finger
 * leaves its colour.
 */
#include "gameplay/hud/UIButtonColor.h"

namespace game {

void UIButtonColor::Reflect(engine::TypeBuilder<UIButtonColor>& t) {
    t.Field("releasedColor", &UIButtonColor::releasedColor)
        .Field("pressedColor", &UIButtonColor::pressedColor)
        .Method("OnPointerDown", &UIButtonColor::OnPointerDown)
        .Method("OnPointerUp", &UIButtonColor::OnPointerUp);
}
ENGINE_REGISTER_COMPONENT(UIButtonColor);

void UIButtonColorToggle::Reflect(engine::TypeBuilder<UIButtonColorToggle>& t) {
    t.Field("releasedColor", &UIButtonColorToggle::releasedColor)
        .Field("pressedColor", &UIButtonColorToggle::pressedColor)
        .Field("IsPressed", &UIButtonColorToggle::IsPressed)
        .Method("OnPointerDown", &UIButtonColorToggle::OnPointerDown);
}
ENGINE_REGISTER_COMPONENT(UIButtonColorToggle);

void UIButtonColor::Awake() {
    targetImage.reset(GetComponent<engine::Image>());
    if (targetImage) targetImage->color = releasedColor;
}

void UIButtonColor::OnPointerDown() {
    if (targetImage) targetImage->color = pressedColor;
}

void UIButtonColor::OnPointerUp() {
    if (targetImage) targetImage->color = releasedColor;
}

void UIButtonColorToggle::Awake() {
    targetImage.reset(GetComponent<engine::Image>());
    if (targetImage) targetImage->color = releasedColor;
}

void UIButtonColorToggle::OnPointerDown() {
    // Leaving before the flip keeps IsPressed in step with the colour on screen: no image, no
    // change of state.
    if (!targetImage) return;
    IsPressed = !IsPressed;
    targetImage->color = IsPressed ? pressedColor : releasedColor;
}

}  // namespace game

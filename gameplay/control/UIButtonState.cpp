/*
 * Swaps the image's sprite between the two configured names whenever SetPressed is called; without
 * a target image the call has no effect and keeps no state.
 */
#include "gameplay/control/UIButtonState.h"

namespace game {

void UIButtonState::Reflect(engine::TypeBuilder<UIButtonState>& t) {
    t.Field("targetImage", &UIButtonState::targetImage)
        .Field("releasedSprite", &UIButtonState::releasedSprite)
        .Field("pressedSprite", &UIButtonState::pressedSprite);
}
ENGINE_REGISTER_COMPONENT(UIButtonState);

void UIButtonState::SetPressed(bool isPressed) {
    if (engine::Image* image = targetImage.get()) image->sprite = isPressed ? pressedSprite : releasedSprite;
}

}  // namespace game

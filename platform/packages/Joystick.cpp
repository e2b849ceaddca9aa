/*
 * Turns one captured touch, or else two input axes, into a stick position that is refreshed every
 * Update.
 */
#include "packages/Joystick.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"

namespace platform {

using engine::Mathf;

void Joystick::Reflect(engine::TypeBuilder<Joystick>&) {}
ENGINE_REGISTER_COMPONENT(Joystick);

void Joystick::OnDisable() {
    fingerId_ = -1;
    horizontal_ = vertical_ = 0.0f;
}

void Joystick::Update() {
    const auto* area = GetComponent<engine::RectTransform>();
    const engine::Rect rect = area ? area->ScreenRect() : engine::Rect{};
    bool held = false;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // Only a touch that begins inside the area is captured, and only while no finger is held,
        // so further fingers are ignored.
        if (fingerId_ < 0 && t.phase == engine::TouchPhase::Began && area && rect.Contains(t.position))
            fingerId_ = t.fingerId;
        if (t.fingerId != fingerId_) continue;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            fingerId_ = -1;
            break;
        }
        const float halfW = rect.width * 0.5f, halfH = rect.height * 0.5f;
        // With the rectangle at x 100 and 200 wide, a touch at 250 gives (250 - 200) / 100 = 0.5.
        // A zero-sized side gives 0 instead of a division by zero.
        horizontal_ =
            halfW > 0.0f ? Mathf::Clamp((t.position.x - (rect.x + halfW)) / halfW, -1.0f, 1.0f) : 0.0f;
        vertical_ =
            halfH > 0.0f ? Mathf::Clamp((t.position.y - (rect.y + halfH)) / halfH, -1.0f, 1.0f) : 0.0f;
        held = true;
    }
    if (held) return;
    // Also frees a captured finger that has vanished from the touch list without an end phase.
    fingerId_ = -1;
    horizontal_ = Mathf::Clamp(engine::Input::GetAxis(kHorizontalAxis), -1.0f, 1.0f);
    vertical_ = Mathf::Clamp(engine::Input::GetAxis(kVerticalAxis), -1.0f, 1.0f);
}

}  // namespace platform

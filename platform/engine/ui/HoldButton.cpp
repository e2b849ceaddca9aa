/*
 * Turns each frame's raw touches into down and up events for press-and-hold controls. A shared
 * list names the buttons now pressed, and finger_ on each button says which finger has it; Down
 * and Up change both before they fire their event. ProcessHolds drives the presses and most
 * releases, while disabling a button releases it outside that pass.
 */
#include "engine/ui/HoldButton.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Input.h"

namespace engine {

namespace {
std::vector<Ref<HoldButton>>& Held() {
    static std::vector<Ref<HoldButton>> held;
    return held;
}
StaticReset g_resetHeld([] { Held().clear(); });

const Touch* FindTouch(int finger) {
    for (const Touch& t : Input::RawTouches())
        if (t.fingerId == finger) return &t;
    return nullptr;
}
}  // namespace

void HoldButton::Reflect(TypeBuilder<HoldButton>& t) {
    t.Field("interactable", &HoldButton::interactable)
        .Field("onPointerDown", &HoldButton::onPointerDown)
        .Field("onPointerUp", &HoldButton::onPointerUp);
}
ENGINE_REGISTER_COMPONENT(HoldButton);

void HoldButton::OnDisable() { Up(); }

void HoldButton::Down(int finger) {
    finger_ = finger;
    Held().push_back(Ref<HoldButton>(this));
    onPointerDown.InvokeFrom(gameObject());
}

void HoldButton::Up() {
    // Clearing finger_ before the event means a handler that disables this button re-enters Up and
    // stops here, so one hold gives one up event.
    if (finger_ < 0) return;
    finger_ = -1;
    std::erase_if(Held(), [this](const Ref<HoldButton>& r) { return !r || r.get() == this; });
    onPointerUp.InvokeFrom(gameObject());
}

void HoldButton::ProcessHolds() {
    // Releases first, so that a finger lifted and put down again in one frame presses anew.
    const std::vector<Ref<HoldButton>> held = Held();
    // The walk uses a copy because Up erases from the live list. An earlier handler may have
    // released or destroyed a later entry, hence the test on each one.
    for (const Ref<HoldButton>& r : held) {
        HoldButton* b = r.get();
        if (!b || !b->isHeld()) continue;
        const Touch* t = FindTouch(b->finger_);
        // A finger missing from the touches has lifted without saying so.
        const bool lifted = !t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled ||
                            t->phase == TouchPhase::Began;
        // lifted is true for a null t, so testing it first keeps t->position from being read
        // through null.
        if (lifted || !b->IsInteractable() || PressTarget(HitTest(t->position)) != b) b->Up();
    }
    std::erase_if(Held(), [](const Ref<HoldButton>& r) { return !r; });
    for (const Touch& t : Input::RawTouches()) {
        if (t.phase != TouchPhase::Began) continue;
        auto* b = dynamic_cast<HoldButton*>(PressTarget(HitTest(t.position)));
        if (b && !b->isHeld() && b->IsInteractable()) b->Down(t.fingerId);
    }
}

}  // namespace engine

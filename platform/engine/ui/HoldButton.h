#pragma once
// A press-and-hold control: "pointer down" fires when a finger goes down on it, "pointer up" when
// that finger lets go of it: lifted, cancelled, slid off it, covered, or the control goes inactive,
// disabled or non-interactable. One finger holds it at a time; others on it are ignored.
#include "engine/content/Binding.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/UI.h"

namespace engine {

class HoldButton final : public Selectable {
    ENGINE_COMPONENT(HoldButton)
public:
    PersistentEvent<> onPointerDown;
    PersistentEvent<> onPointerUp;

    bool isHeld() const { return finger_ >= 0; }
    // The finger holding it, -1 when none.
    int finger() const { return finger_; }

    void OnDisable() override;

    // The touch path's part for held controls: presses and releases from this frame's touches.
    static void ProcessHolds();

private:
    void Down(int finger);
    void Up();
    int finger_ = -1;
};

}  // namespace engine

#pragma once
// What a finger at a screen point would press. Screen points are pixels with (0,0) at the bottom
// left corner of the screen, x to the right and y up, as RectTransform::ScreenRect gives them.
// The headless script, the touch path and the desktop mouse all press through these functions,
// so nothing can be pressed that a player could not press.
#include <optional>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Selectable;

// The topmost raycast target at the point, over the active canvases: canvases by sorting order
// (ties in scene and hierarchy order), inside a canvas later siblings and children over earlier
// ones. A target is an enabled Graphic with raycastTarget on an active object, or a Selectable
// that has no Graphic of its own (a control takes touches over its rectangle). A CanvasGroup
// with blocksRaycasts off, or at alpha 0 (not drawn), lets touches through itself and everything
// under it. nullptr when nothing is hit.
GameObject* HitTest(Vector2 screenPoint);

// The control a press on `hit` reaches: the nearest enabled Selectable on it or an ancestor.
Selectable* PressTarget(GameObject* hit);

// A point of the control's rectangle, on the screen, where the hit test reaches it (its centre
// when it can); none when nothing of it can be touched.
std::optional<Vector2> PressPoint(const Selectable& s);

// Empty when a user could press the control now, else why not:
// "'Canvas/X' is inactive", "not interactable", "covered by 'AdOverlay'", "not on the screen".
std::string WhyNotPressable(const Selectable& s);

// The touch path: a touch that begins and ends on the same control presses it (a Button clicks,
// a Toggle flips). The pointer handlers on a usable control's object hear the touch go down on it
// and, later, end. Called by the engine once a frame, before Update.
void ProcessTouches();

}  // namespace engine

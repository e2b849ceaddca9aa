#pragma once
// What the UI pass draws this frame, in screen pixels of the engine's Screen (origin bottom left),
// back to front: every active canvas by its sorting order, each object's graphics before its
// children's. Read from the UI model only.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace engine {
class Selectable;
}

namespace desktop {

struct UiItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    engine::Rect rect;
    engine::Color color;
    std::string text;
    int fontSize = 14;
};

struct UiFrame {
    std::vector<UiItem> items;
};

// `pressed` is the control a finger holds down now (drawn darker); may be null.
void CollectUi(UiFrame& out, const engine::Selectable* pressed);
// A button with no text of its own is labelled by its object's name in words ("RateUsButton" ->
// "Rate Us"), so a player can tell the buttons apart.
std::string LabelFromName(const std::string& objectName);

}  // namespace desktop

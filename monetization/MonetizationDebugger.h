#pragma once
// The hidden tap panel that switches the kit's logs on in the field: an invisible "Use Logs"
// button at the top middle of the screen; the fifth press enables logs. Gone after 10 seconds.
#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Geometry.h"

namespace game {

class MonetizationDebugger final : public engine::Component {
    ENGINE_COMPONENT(MonetizationDebugger)
public:
    MonetizationDebugger();

    int logsCount = 0;
    float width = 0.2f;
    float height = 0.25f;
    engine::Rect topMid;
    engine::Color transparent{1.0f, 1.0f, 1.0f, 0.0f};

    void Start() override;
    // One pass of the immediate-mode GUI: draws the button; pressed says whether it was pressed.
    // Returns the GUI colour used for the button.
    engine::Color OnGUI(bool pressed);
    // A press of the "Use Logs" button.
    void PressUseLogs();
};

}  // namespace game

/*
 * Counts presses of an invisible button and turns on both the kit's logs and the engine's at the
 * fifth. The object destroys itself on a timer that Start sets.
 */
#include "monetization/MonetizationDebugger.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "monetization/AdConstants.h"

namespace game {

void MonetizationDebugger::Reflect(engine::TypeBuilder<MonetizationDebugger>& t) {
    t.Method("PressUseLogs", &MonetizationDebugger::PressUseLogs);
}
ENGINE_REGISTER_COMPONENT(MonetizationDebugger);

MonetizationDebugger::MonetizationDebugger() {
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    // Centred on the top edge: on a 1000 by 800 screen, x = 500 - 100 = 400, with a width and
    // height of 200 each.
    topMid = engine::Rect(w / 2.0f - (width * w) / 2.0f, 0.0f, width * w, height * h);
}

void MonetizationDebugger::Start() { engine::Destroy(gameObject(), 10.0f); }

engine::Color MonetizationDebugger::OnGUI(bool pressed) {
    if (pressed) PressUseLogs();
    return transparent;
}

void MonetizationDebugger::PressUseLogs() {
    ++logsCount;
    // Equality, not a minimum, so a sixth press does not enable the logs again.
    if (logsCount == 5) {
        AdConstants::EnableLogs();
        engine::Debug::SetEnabled(true);
    }
}

}  // namespace game

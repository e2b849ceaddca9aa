/*
 * Each enabling schedules the object's own deactivation.
 */
#include "gameplay/world/HideAfterDelay.h"

#include "engine/core/GameObject.h"

namespace game {

void HideAfterDelay::Reflect(engine::TypeBuilder<HideAfterDelay>& t) { t.Field("seconds", &HideAfterDelay::seconds); }
ENGINE_REGISTER_COMPONENT(HideAfterDelay);

void HideAfterDelay::OnEnable() {
    // A hide still pending from an earlier showing would cut this one short.
    CancelInvoke("Hide");
    Invoke("Hide", seconds, [this] { gameObject()->SetActive(false); });
}

}  // namespace game

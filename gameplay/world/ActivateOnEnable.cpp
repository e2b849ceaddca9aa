/*
 * Activates every non-null target when its object is enabled; disabling the object does not hide
 * them again.
 */
#include "gameplay/world/ActivateOnEnable.h"

namespace game {

void ActivateOnEnable::Reflect(engine::TypeBuilder<ActivateOnEnable>& t) {
    t.Field("targets", &ActivateOnEnable::targets);
}
ENGINE_REGISTER_COMPONENT(ActivateOnEnable);

void ActivateOnEnable::OnEnable() {
    for (auto& target : targets)
        if (target) target->SetActive(true);
}

}  // namespace game

/*
 * Passes every contact on unfiltered, so listeners must check the collider's tag themselves; an
 * event without listeners is not raised.
 */
#include "gameplay/missions/InteractionTrigger.h"

namespace game {

void InteractionTrigger::Reflect(engine::TypeBuilder<InteractionTrigger>&) {}
ENGINE_REGISTER_COMPONENT(InteractionTrigger);

void InteractionTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!OnTriggerEnterEvent.empty()) OnTriggerEnterEvent.Invoke(other);
}

void InteractionTrigger::OnTriggerExit(engine::Collider* other) {
    if (!OnTriggerExitEvent.empty()) OnTriggerExitEvent.Invoke(other);
}

}  // namespace game

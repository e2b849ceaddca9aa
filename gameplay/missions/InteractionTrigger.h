#pragma once
// A trigger that tells its listeners who enters and leaves it.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class InteractionTrigger final : public engine::Component {
    ENGINE_COMPONENT(InteractionTrigger)
public:
    // Changed with compare-and-exchange loops.
    engine::AtomicEvent<engine::Collider*> OnTriggerEnterEvent;
    engine::AtomicEvent<engine::Collider*> OnTriggerExitEvent;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace game

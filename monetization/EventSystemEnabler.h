#pragma once
// Lets a scene object bring its own UI event system that runs only where no other is current.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/UI.h"

namespace game {

class EventSystemEnabler final : public engine::Component {
    ENGINE_COMPONENT(EventSystemEnabler)
public:
    engine::Ref<engine::EventSystem> m_EventSystem;
    // The event system's input module; any component (the engine has no separate module type).
    engine::Ref<engine::Component> m_InputModule;

    void OnEnable() override;
};

}  // namespace game

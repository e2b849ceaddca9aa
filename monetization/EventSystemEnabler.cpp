#include "monetization/EventSystemEnabler.h"

namespace game {

void EventSystemEnabler::Reflect(engine::TypeBuilder<EventSystemEnabler>& t) {
    t.Field("m_EventSystem", &EventSystemEnabler::m_EventSystem);
    t.Field("m_InputModule", &EventSystemEnabler::m_InputModule);
}
ENGINE_REGISTER_COMPONENT(EventSystemEnabler);

void EventSystemEnabler::OnEnable() {
    engine::EventSystem* current = engine::EventSystem::current();
    // Its own event system, already current, is not another one: keep it running.
    bool another = current && current != m_EventSystem.get();
    if (auto* module = m_InputModule.get()) module->set_enabled(!another);
    if (auto* own = m_EventSystem.get()) own->set_enabled(!another);
}

}  // namespace game

/*
 * Connects the two panel buttons to the actions SplashManager supplies. The panel holds no policy
 * logic of its own and does nothing on a click until SetListeners has run.
 */
#include "monetization/SplashPolicyPanel.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace game {

void SplashPolicyPanel::Reflect(engine::TypeBuilder<SplashPolicyPanel>& t) {
    t.Field("m_AcceptBtn", &SplashPolicyPanel::m_AcceptBtn).Field("m_PolicyBtn", &SplashPolicyPanel::m_PolicyBtn);
}
ENGINE_REGISTER_COMPONENT(SplashPolicyPanel);

void SplashPolicyPanel::SetListeners(std::function<void()> onAccept, std::function<void()> onVisit) {
    // The buttons are checked separately, so one missing reference is logged with the object's
    // path and the other button still works.
    if (m_AcceptBtn)
        m_AcceptBtn->onClick.AddListener(std::move(onAccept));
    else
        engine::Debug::LogError("[SplashPolicyPanel] m_AcceptBtn is not set on '" + gameObject()->Path() + "'");
    if (m_PolicyBtn)
        m_PolicyBtn->onClick.AddListener(std::move(onVisit));
    else
        engine::Debug::LogError("[SplashPolicyPanel] m_PolicyBtn is not set on '" + gameObject()->Path() + "'");
}

}  // namespace game

#pragma once
// The first-launch privacy-policy panel: an accept button and a button that opens the policy page.
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace game {

class SplashPolicyPanel final : public engine::Component {
    ENGINE_COMPONENT(SplashPolicyPanel)
public:
    engine::Ref<engine::Button> m_AcceptBtn;
    engine::Ref<engine::Button> m_PolicyBtn;

    // Adds onAccept to the accept button's click and onVisit to the policy button's.
    void SetListeners(std::function<void()> onAccept, std::function<void()> onVisit);
};

}  // namespace game

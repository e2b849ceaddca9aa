#pragma once
// A button that opens the privacy-policy page.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class PrivacyPolicyBtn final : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicyBtn)
public:
    // Bound to the button.
    void VisitWebsite();
};

}  // namespace game

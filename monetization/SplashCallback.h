#pragma once
// What the splash scene runs once the privacy policy has been accepted (set in the scene).
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class SplashCallback : public engine::Component {
    ENGINE_COMPONENT(SplashCallback)
public:
    // Called once by SplashManager after the acceptance.
    virtual void OnPolicyAccepted() = 0;
};

}  // namespace game

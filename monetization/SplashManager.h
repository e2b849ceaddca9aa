#pragma once
// The splash gate: holds the splash scene until the privacy policy has been accepted once. On the
// first launch it shows the policy panel; on every later launch it passes when the scene starts.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class SplashCallback;

class SplashManager final : public engine::Component {
    ENGINE_COMPONENT(SplashManager)
public:
    engine::Ref<SplashCallback> Callback;
    std::string resourcePath = "Prefabs/PolicyPanel";
    engine::Ref<engine::GameObject> PolicyPanel;

    void Start() override;
    // The kit starts, then the callback runs.
    void OnPolicyAccepted();
    // The panel's accept button: the acceptance, the saved answer, the panel hidden.
    void Accept();
    // The panel's policy button: the policy page opens; the panel stays.
    void VisitWebsite();
};

}  // namespace game

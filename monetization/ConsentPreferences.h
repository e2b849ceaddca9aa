#pragma once
// The privacy-options button: shown only while the consent module requires privacy options; a tap
// opens the module's privacy-options form behind a loading panel.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace game {

class ConsentPreferences final : public engine::Component {
    ENGINE_COMPONENT(ConsentPreferences)
public:
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::Button> SettingsBtn;

    void Start() override;
    // Bound to SettingsBtn.
    void OpenSettings();

private:
    void RefreshButton();
};

}  // namespace game

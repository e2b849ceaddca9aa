/*
 * Links a settings button and a loading panel to the consent controller that the ad kit owns.
 * Start decides whether the button shows; OpenSettings raises the panel, opens the form, and in
 * the answer lowers the panel, checks the button again and applies the new consent.
 */
#include "monetization/ConsentPreferences.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "monetization/AdmobConsentController.h"
#include "monetization/AdsManager.h"
#include "monetization/MonetizationLogger.h"

namespace game {

namespace {

// Null when the kit or its controller is missing, so both callers test the result.
AdmobConsentController* Controller() {
    AdsManager* kit = AdsManager::Instance();
    return kit ? kit->ConsentSettings.get() : nullptr;
}

}  // namespace

void ConsentPreferences::Reflect(engine::TypeBuilder<ConsentPreferences>& t) {
    t.Field("LoadingPanel", &ConsentPreferences::LoadingPanel)
        .Field("SettingsBtn", &ConsentPreferences::SettingsBtn)
        .Method("OpenSettings", &ConsentPreferences::OpenSettings);
}
ENGINE_REGISTER_COMPONENT(ConsentPreferences);

void ConsentPreferences::Start() { RefreshButton(); }

void ConsentPreferences::RefreshButton() {
    AdmobConsentController* controller = Controller();
    if (!controller || !SettingsBtn) return;
    SettingsBtn->gameObject()->SetActive(controller->PrivacyOptionsRequired());
}

void ConsentPreferences::OpenSettings() {
    AdmobConsentController* controller = Controller();
    if (!controller) {
        // Nothing would ever close the panel: it does not stay up.
        if (LoadingPanel) LoadingPanel->SetActive(false);
        MonetizationLogger::LogError("Failed to show privacy options with error : the ad kit is missing");
        return;
    }
    // Raised before the form is requested, so that even an immediate answer finds the panel up and
    // can lower it.
    if (LoadingPanel) LoadingPanel->SetActive(true);
    engine::Ref<ConsentPreferences> self(this);
    // The controller answers on the main thread.
    controller->ShowPrivacyOptionsForm([self](const std::optional<std::string>& error) {
        // The component may have been destroyed while the form was open.
        if (!self) return;
        if (self->LoadingPanel) self->LoadingPanel->SetActive(false);
        self->RefreshButton();
        // Consent is applied only after a form that ended without an error.
        if (error)
            MonetizationLogger::LogError("Failed to show privacy options with error : " + *error);
        else
            AdsManager::ApplyConsentSettings();
    });
}

}  // namespace game

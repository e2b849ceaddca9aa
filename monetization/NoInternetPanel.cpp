/*
 * Freezes the time scale and audio from Start until OnDestroy, each under its own switch. The
 * retry button asks the kit's panel manager to hide the panel once there is internet; until then
 * it shows a toast or opens the Wi-Fi picker, depending on the system language.
 */
#include "monetization/NoInternetPanel.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/models/Audio.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManager.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/MobileToast.h"
#include "services/ServiceRegistry.h"
#include "services/android/IAndroidBridge.h"

namespace game {

void NoInternetPanel::Reflect(engine::TypeBuilder<NoInternetPanel>& t) {
    t.Field("PauseTimeScale", &NoInternetPanel::PauseTimeScale)
        .Field("MuteAudioListner", &NoInternetPanel::MuteAudioListner)
        .Method("Panel_RetryBtn", &NoInternetPanel::Panel_RetryBtn);
}
ENGINE_REGISTER_COMPONENT(NoInternetPanel);

void NoInternetPanel::Start() {
    // Tells OnDestroy that the found values are real. A panel destroyed before Start has saved
    // nothing, and restoring then would force the field defaults onto the game.
    paused_ = true;
    // Both values must be read before the lines below overwrite them.
    foundTimeScale_ = engine::Time::timeScale;
    foundAudioPause_ = engine::AudioListener::pause;
    if (PauseTimeScale) engine::Time::timeScale = 0.0f;
    if (MuteAudioListner) engine::AudioListener::pause = true;
}

void NoInternetPanel::OnDestroy() {
    if (!paused_) return;
    // The switches are read again here, so changing one while the panel is up would leave its
    // setting held or restore one never held.
    if (PauseTimeScale) engine::Time::timeScale = foundTimeScale_;
    if (MuteAudioListner) engine::AudioListener::pause = foundAudioPause_;
}

void NoInternetPanel::Panel_RetryBtn() {
    if (AdConstants::InternetAvailable()) {
        AdsManager* kit = AdsManager::Instance();
        if (kit && kit->InternetPanel) kit->InternetPanel->Hide(true);
        return;
    }
    if (engine::Application::systemLanguage == engine::SystemLanguage::English) {
        MobileToast::Show("No Internet Connection!", false);
        return;
    }
    // The picker needs a bridge and an activity; if either is missing or the call throws, the
    // player gets the same toast as in English.
    try {
        OpenWifiPicker();
    } catch (...) {
        MobileToast::Show("No Internet Connection!", false);
    }
}

void NoInternetPanel::OpenWifiPicker() {
    auto bridge = platform::ServiceRegistry::Get<platform::IAndroidBridge>();
    auto activity = MobileToast::GetCurrentActivity();
    // GetCurrentActivity has already thrown if it found no bridge, so in practice this catches a
    // null activity.
    if (!bridge || !activity) throw std::runtime_error("no current activity to open the Wi-Fi picker from");
    bridge->OpenWifiPicker(*activity);
}

}  // namespace game

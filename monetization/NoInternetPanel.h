#pragma once
// The no-internet panel: holds game time and audio while it exists and offers a retry. On leaving
// it puts back the time scale and audio pause it found, so a game that was already paused stays so.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class NoInternetPanel final : public engine::Component {
    ENGINE_COMPONENT(NoInternetPanel)
public:
    bool PauseTimeScale = true;
    bool MuteAudioListner = true;

    void Start() override;
    void OnDestroy() override;
    // The retry button.
    void Panel_RetryBtn();

private:
    static void OpenWifiPicker();

    bool paused_ = false;
    float foundTimeScale_ = 1.0f;
    bool foundAudioPause_ = false;
};

}  // namespace game

#pragma once
// The main menu's controller.
#include "engine/core/Event.h"

namespace game {

class MenuManager {
public:
    // The new volume factor, 0 to 1.
    using OnChangeAudioSetting = engine::Event<float>;
    static OnChangeAudioSetting OnMusicChange;
    static OnChangeAudioSetting OnSoundChange;
};

}  // namespace game

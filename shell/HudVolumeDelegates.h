#pragma once
// Storage of the city HUD's two static volume delegates. `UIManager::OnMusicChange` and
// `UIManager::OnSoundChange` are these fields under the HUD's names; they live in the shell because the
// persistent music and sound singletons subscribe to them from every scene, below the city scene's code.
#include "engine/core/Event.h"

namespace game {

// The HUD's volume delegate type, `UIManager::OnChangeAudioSetting`: the new volume factor, 0 to 1.
using HudOnChangeAudioSetting = engine::Event<float>;

struct HudVolumeDelegates {
    static HudOnChangeAudioSetting OnMusicChange;
    static HudOnChangeAudioSetting OnSoundChange;
};

}  // namespace game

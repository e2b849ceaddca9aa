/*
 * Defines the two static volume events and registers a reset that empties both, dropping any
 * subscriber still attached.
 */
#include "shell/HudVolumeDelegates.h"

#include "engine/core/Statics.h"

namespace game {

HudOnChangeAudioSetting HudVolumeDelegates::OnMusicChange;
HudOnChangeAudioSetting HudVolumeDelegates::OnSoundChange;

namespace {
const engine::StaticReset kReset([] {
    HudVolumeDelegates::OnMusicChange = {};
    HudVolumeDelegates::OnSoundChange = {};
});
}  // namespace

}  // namespace game

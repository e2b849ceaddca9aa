#include "shell/MenuManager.h"

#include "engine/core/Statics.h"

namespace game {

MenuManager::OnChangeAudioSetting MenuManager::OnMusicChange;
MenuManager::OnChangeAudioSetting MenuManager::OnSoundChange;

namespace {
const engine::StaticReset kReset([] {
    MenuManager::OnMusicChange = {};
    MenuManager::OnSoundChange = {};
});
}  // namespace

}  // namespace game

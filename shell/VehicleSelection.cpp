#include "shell/VehicleSelection.h"

#include "engine/core/Statics.h"

namespace game {

VehicleSelection::OnChangeAudioSetting VehicleSelection::OnMusicChange;
VehicleSelection::OnChangeAudioSetting VehicleSelection::OnSoundChange;

namespace {
const engine::StaticReset kReset([] {
    VehicleSelection::OnMusicChange = {};
    VehicleSelection::OnSoundChange = {};
});
}  // namespace

}  // namespace game

#pragma once
// The gameplay HUD: the control sets of the four modes, the vehicle enter and leave buttons, the
// vehicle calls of the phone behind a full-screen fade, the settings panel, drift and siren, the
// pedestrian-hit notice, and the switchboard of delegate fields through which the scene controller
// and the vehicle registry hear of the player's choices.
#include <string>

#include "engine/core/Event.h"
#include "shell/HudVolumeDelegates.h"
#include "shell/SceneLoader.h"

namespace game {

class UIManager final : public SceneLoader {
    ENGINE_COMPONENT(UIManager)
public:
    // Plain delegate fields: subscribers combine and remove their handlers on the main thread; a field
    // is raised only while it holds a handler, in the order the handlers were combined.
    using PlayerEnter = engine::Event<std::string>;
    using PlayerMission = engine::Event<>;
    using PlayerTimelineAnimation = engine::Event<std::string>;
    using OnChangeAudioSetting = HudOnChangeAudioSetting;

    PlayerEnter OnPlayerEnterInCar;
    static inline PlayerTimelineAnimation EnterCarTimelineEnabled;
    PlayerEnter OnPlayerEnterInHelicopter;
    PlayerEnter OnPlayerSitOnBike;
    PlayerEnter OnPlayerChangeWithHelicopter;
    PlayerEnter OnPlayerChangeWithCar;
    PlayerEnter OnPlayerChangeWithBike;
    static inline PlayerMission OnPlayerSelectMission;
    static inline PlayerMission OnPlayerRejectMission;
    PlayerMission OnPlayerRestartMission;
    PlayerMission OnPlayerLeaveCar;
    PlayerMission OnPlayerLeaveBike;
    PlayerMission OnPlayerLeaveHelicopter;
    // Stored with the shell, where the persistent music and sound singletons reach them.
    static inline OnChangeAudioSetting& OnMusicChange = HudVolumeDelegates::OnMusicChange;
    static inline OnChangeAudioSetting& OnSoundChange = HudVolumeDelegates::OnSoundChange;

    // GUID of the vehicle at hand; outlives the scene, never saved.
    static inline std::string enterIndexGUID;

    // The car-entry walk reached the door.
    static void EnableTimelineForCarIn();

    void StartLoadingScene(std::string sceneName) override;
};

}  // namespace game

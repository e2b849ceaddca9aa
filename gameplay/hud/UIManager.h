#pragma once
// The gameplay HUD.
#include <string>

#include "engine/core/Event.h"
#include "shell/SceneLoader.h"

namespace game {

class UIManager final : public SceneLoader {
    ENGINE_COMPONENT(UIManager)
public:
    // Plain delegate fields: combined and removed by their subscribers on the main thread.
    engine::Event<std::string> OnPlayerEnterInCar;
    static inline engine::Event<std::string> EnterCarTimelineEnabled;
    static inline engine::Event<> OnPlayerSelectMission;
    static inline engine::Event<> OnPlayerRejectMission;

    // GUID of the vehicle at hand; outlives the scene, never saved.
    static inline std::string enterIndexGUID;

    // The car-entry walk reached the door.
    static void EnableTimelineForCarIn();

    void StartLoadingScene(std::string sceneName) override;
};

}  // namespace game

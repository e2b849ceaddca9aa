#pragma once
// The controller of the city scene: which of the four control modes is live, with its controller,
// camera and character or vehicle; the entering, leaving, boarding and phone swaps of vehicles; the
// minimap, HUD navigation, traffic and pedestrian spawner pointed at the live camera or vehicle. It
// acts only on the notifications of the HUD, the vehicles, the missions and the officer.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/control/PlayerControls.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine
namespace platform {
class CarCamera;
class CarController;
class CarDashboardDisplay;
class HudNavigationManager;
class HudNavigationPlayerController;
class MinimapManager;
class TrafficManager;
}  // namespace platform

namespace game {

class BikeCamera;
class BikeControl;
class FollowTargetCamera;
class HelicopterController;
class MissionData;
class Player;
class UIManager;
class VehiclePlayer;
class VehicleSelect;

class GameManager final : public engine::Component {
    ENGINE_COMPONENT(GameManager)
public:
    // The first live instance wins; a later one neither replaces it nor destroys itself. Cleared when
    // that instance is destroyed.
    static inline engine::Ref<GameManager> instance;

    // --- set in the scene ---
    engine::Ref<engine::GameObject> VehicleAlreadySelectedToast;
    std::vector<engine::Ref<engine::GameObject>> m_Cars;
    engine::Ref<engine::GameObject> m_Bike;
    engine::Ref<engine::GameObject> m_Helicopter;
    engine::Ref<platform::HudNavigationPlayerController> m_PoliceManHudNavController;
    engine::Ref<platform::HudNavigationManager> m_HudNavigation;
    engine::Ref<engine::GameObject> m_CarCameraObject;
    engine::Ref<engine::GameObject> m_OnFootCamera;
    engine::Ref<FollowTargetCamera> m_HelicopterCamera;
    engine::Ref<engine::GameObject> m_BikeCamera;
    engine::Ref<engine::GameObject> m_ThirdPersonCharacter;
    engine::Ref<engine::GameObject> m_aICars;
    engine::Ref<engine::GameObject> m_aIPeople;
    engine::Ref<engine::GameObject> m_aIPeopleSpawner;
    engine::Ref<platform::CarDashboardDisplay> m_CarDashboardDisplay;
    engine::Ref<platform::MinimapManager> m_Minimap;
    engine::Ref<platform::TrafficManager> m_TrafficController;
    engine::Ref<UIManager> uIManager;
    engine::Ref<engine::Animator> playerAnimator;

    // --- set at run time ---
    engine::Ref<platform::CarController> m_CarController;
    engine::Ref<HelicopterController> m_helicopterController;
    engine::Ref<platform::CarCamera> m_CarCamera;
    engine::Ref<BikeCamera> bikeCamera;
    engine::Ref<BikeControl> bikeControl;
    engine::Ref<engine::Camera> policeManCamera;
    engine::Ref<engine::Camera> bikeCameraComponent;
    engine::Ref<engine::Camera> helicopterCamera;
    // The last vehicle taken; never cleared.
    std::string vehicleGUID;
    std::vector<engine::Ref<VehicleSelect>> allSelectableVehicles;
    PlayerControls playerController = PlayerControls::PoliceMan;
    engine::Ref<Player> player;
    bool IsInsideVehicle = false;
    // The next car entry was ordered from the phone: no walk to the door.
    bool IsFromMobile = false;
    // The vehicle being ridden or entered; none on foot.
    engine::Ref<VehiclePlayer> CurrentVehiclePlayer;
    // Put back by the last helicopter swap; its body wakes 2 seconds later.
    engine::Ref<engine::Transform> oldVehicle;

    // Saved under "sessionIndex", 1 when never written.
    static int sessionIndex();
    static void set_sessionIndex(int value);

    void RegisterEvents();
    // Removes this component's handlers before the scene is left or reloaded.
    void unsubscribeForcefully();

    void InputSetting();
    void ShowBannerIfEnabled();
    void HideBannerIfEnabled();

    void DisablePlayerControls();
    void EnablePlayerControls();
    void DisablePlayerCameras();
    void EnablePlayerCameras();
    void DisablePlayerMaps();
    void EnablePlayerMaps();
    void SetCommonControls();
    void EnableSelections();
    void SetOutOfVehiclePosition();

    void OnPlayerEnterInCar(std::string vehicleGUID);
    void PlayCarTimelineAnimation(std::string vehicleGuid);
    void OnPlayerEnterInHelicopter(std::string heliGUID);
    void OnPlayerSitOnBike(std::string bikeGUID);
    void OnPlayerChangeWithHelicopter(std::string heliGUID);
    void OnPlayerChangeWithCar(std::string carGUID);
    void OnPlayerChangeWithBike(std::string bikeGUID);
    void AfterEnterCarAnimationCompleteEvent();
    void StartExitingCar();
    void StartThirdPerson();
    void StartPoliceMan();
    void StartPoliceMan(MissionData* missionData);
    void OnMissionTrigger(MissionData* missionData);
    void OnMissionTriggered(MissionData* missionData);
    void AcceptMission();
    void RejectMission();
    void MissionComleted();
    void MissionFailed();
    void EnableRigidbodyAfterDelay();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The vehicle registered under vehicleGUID; none when unset or unknown.
    VehiclePlayer* StoredVehicle() const;
    VehiclePlayer* Registered(const std::string& guid) const;
    // Back where the vehicle was created.
    static void ResetVehicle(VehiclePlayer* vehicle);
    void PutAway(VehiclePlayer* vehicle);
    void PlaceAtOfficer(VehiclePlayer* vehicle);
    void DeactivateCamerasExcept(PlayerControls mode);
    void RemoveHandlers();

    // The HUD the handlers were added to, so that they come off the same one.
    engine::Ref<UIManager> subscribedHud_;
    engine::Ref<Player> subscribedPlayer_;
};

}  // namespace game

#pragma once
// The gameplay HUD: the control sets of the four modes, the vehicle enter and leave buttons, the
// vehicle calls of the phone behind a full-screen fade, the settings panel, drift and siren, the
// pedestrian-hit notice, the mission panels (zone and police-man prompts, the offer panel and its
// countdown, the phone's choice, the timer, the end panels and the reward), and the switchboard of delegate fields through which the scene controller
// and the vehicle registry hear of the player's choices.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "shell/HudVolumeDelegates.h"
#include "shell/SceneLoader.h"

namespace platform {
class CarDashboardDisplay;
class ThirdPersonCamera;
class TouchDrivingButtons;
}  // namespace platform

namespace game {

class MissionData;
class Player;
class VehiclePlayer;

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

    // --- set in the scene ---
    engine::Ref<engine::GameObject> m_CarControlsCanvas;
    engine::Ref<engine::GameObject> m_MapCanvas;
    engine::Ref<engine::GameObject> m_BikeControlsCanvas;
    engine::Ref<engine::GameObject> m_PoliceControlsPanel;
    engine::Ref<engine::GameObject> m_HelicopterControlsPanel;
    engine::Ref<engine::GameObject> m_HeliControlPanel;
    engine::Ref<engine::GameObject> m_HitPanel;
    engine::Ref<engine::GameObject> m_EnterButton;
    engine::Ref<engine::GameObject> m_EnterButtonInHelicopter;
    engine::Ref<engine::GameObject> m_EnterButtonInBike;
    engine::Ref<engine::GameObject> m_AdButton;
    engine::Ref<engine::GameObject> m_OutOfCarButton;
    engine::Ref<engine::GameObject> m_GetOfTheBike;
    engine::Ref<engine::GameObject> m_GetOfTheHelicopter;
    engine::Ref<engine::Image> m_FadeImage;
    engine::Ref<engine::GameObject> m_RightHandBtnsDashboard;
    engine::Ref<engine::GameObject> m_LeftHandBtnsDashboard;
    engine::Ref<platform::TouchDrivingButtons> m_RightHandMobileBtns;
    engine::Ref<platform::TouchDrivingButtons> m_LeftHandMobileBtns;
    engine::Ref<platform::CarDashboardDisplay> m_CarDashboardDisplay;
    engine::Ref<engine::Image> m_DriftImage;
    engine::Ref<engine::Slider> m_MusicSlider;
    engine::Ref<engine::Slider> m_SoundSlider;
    // One per control scheme (0 to 3) and one per quality level.
    std::vector<engine::Ref<engine::Image>> m_ControlsImages;
    std::vector<engine::Ref<engine::Image>> m_QualityImages;
    engine::Ref<engine::GameObject> m_SettingPanel;
    engine::Ref<platform::ThirdPersonCamera> CameraController;
    engine::Ref<engine::GameObject> player;
    // The mission panels' offer of the helicopter, hidden by the phone's helicopter call.
    engine::Ref<engine::GameObject> m_HelicopterRequiredPanel;
    engine::Ref<engine::GameObject> m_MissionPanel;
    engine::Ref<engine::Text> m_MissionTitle;
    engine::Ref<engine::Text> m_MissionText;
    engine::Ref<engine::GameObject> m_PoliceManMissionPanel;
    engine::Ref<engine::Text> m_PoliceManMissionTitle;
    engine::Ref<engine::Text> m_PoliceManMissionText;
    // May carry an audio source, played when the countdown starts.
    engine::Ref<engine::GameObject> m_MissionMiniPanel;
    engine::Ref<engine::Text> m_MissionMiniTitle;
    engine::Ref<engine::Text> m_MissionMiniText;
    engine::Ref<engine::Text> m_MissionCounterText;
    engine::Ref<engine::GameObject> m_MissionInfoPanel;
    engine::Ref<engine::Text> m_MissionInfoTitle;
    engine::Ref<engine::Text> m_MissionInfoText;
    engine::Ref<engine::GameObject> m_TimerPanel;
    engine::Ref<engine::GameObject> m_MissionCompletePanel;
    engine::Ref<engine::GameObject> m_MissionFailedPanel;
    engine::Ref<engine::GameObject> m_PoliceRankPanel;
    engine::Ref<engine::GameObject> m_InappRatePanel;

    // --- run time ---
    engine::Ref<engine::Button> enterButton, enterButtonInHelicopter, enterButtonInBike, adButton;
    engine::Ref<engine::Button> carLeaveButton, leaveBikeButton, leaveHeliButton;
    engine::Ref<Player> _player;
    // The vehicle whose trigger the officer stands in.
    engine::Ref<VehiclePlayer> vehicleToUnlock;
    // The control set that EnableSelectedControls restores.
    bool bikeControlsEnabled = false;
    bool carControlsEnabled = false;
    bool helicopterControlsEnabled = false;
    bool policeManControls = true;
    bool bikeTriggered = false;
    bool carTriggered = false;
    bool helicopterTriggered = false;
    bool driftOn = false;
    engine::CoroutineHandle hitCoroutine;
    // The mission last shown in a zone prompt, an offer or a phone choice.
    engine::Ref<MissionData> m_CurMissionData;
    engine::CoroutineHandle MissionAcceptCounter;

    static constexpr int kOfferCountdown = 9;
    static constexpr float kInfoPanelSeconds = 3.0f;

    static constexpr float kFadeDuration = 2.0f;
    static constexpr float kFadeHold = 0.5f;

    // The car-entry walk reached the door.
    static void EnableTimelineForCarIn();

    void DisableAllControls();
    void EnableSelectedControls();
    engine::Coroutine FadeInImage(std::function<void()> action);
    void FadeImage(std::function<void()> action);

    void PlayerEnterInCar();
    void PlayerEnterInHelicopter();
    void PlayerEnterInHelicopter(std::string guid);
    void PlayerEnterInBike();
    void EnableVehicleControls();
    void EnableHelicopterControls();
    void EnableBikeControls();
    void EnablePoliceMan();
    void GetOutOfTheCar();
    void PlayerLeaveBike();
    void PlayerLeaveHelicopter();
    void UnlockVehicle();

    void ReplaceWithCar(int carNumber);
    void ReplaceWithBike(int bikeNumber);
    void ReplaceHelicopterFromMobile(int heliNumber);

    void HandlePedestrianDeath();

    // --- missions ---
    void ShowUIToStartMission(MissionData* missionData);
    void ShowUIToStartPoliceManMission(MissionData* missionData);
    void AcceptMission();
    void RejectMission();
    void AcceptMission(bool miniGame);
    void RejectMission(bool IsMiniGame);
    void AcceptMissionPoliceman();
    void RejectMissionPoliceman();
    void ShowMiniMissionUI(MissionData* missionData);
    void HideMiniMissionUI();
    engine::Coroutine CoroutineToAcceptMission();
    void MissionAcceptedByMobile(MissionData* missionData);
    void ShowInfoMissionPanel();
    void HideInfoMissionPanel();
    void ShowMissionCompleteUI(MissionData* missionData);
    void MissionComleted();
    void MissionFailed();
    void NextMissions();
    void DoubleRewardOnReward();
    void RequireHelicopterUI();
    void ReplaceHelicopterForMission(int heliNumber);

    void Setting();
    void SettingOk();
    void Click();
    // The settings panel's choice: tinted, saved and applied. A number outside 0..3 changes nothing.
    void SetInputSystem(int inputNumber);
    // The car camera's view change: tinted and applied, not saved.
    void ApplyInputSystem(int inputNumber);
    void RightHandSetting();
    void LeftHandSetting();
    // A level with no image changes nothing.
    void SetQualityLevel(int inputNumber);
    void SetSoundVolume();
    void SetMusicVolume();
    void InitialSetting();
    void SetDrifting();
    void SetPoliceSiren();

    void LoadVehicleSelectionScene();
    void StartLoadingScene(std::string sceneName) override;
    void EnablePoliceManCntrols();
    void BooleansFalse();

    void OnPlayerTriggerWithCar(int vehicleNumber, engine::GameObject* marker);
    void OnPlayerTriggerExitCar(int vehicleNumber, engine::GameObject* marker);
    void OnPlayerTriggerWithHelicopter(int vehicleNumber, engine::GameObject* marker);
    void OnPlayerTriggerExitHelicopter(int vehicleNumber, engine::GameObject* marker);
    void OnPlayerTriggerWithBike(int vehicleNumber, engine::GameObject* marker);
    void OnPlayerTriggerExitBike(int vehicleNumber, engine::GameObject* marker);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RememberVehicle(VehiclePlayer* vehicle, bool& triggered);
    // Whether the trigger left is that of the remembered vehicle; only then it is forgotten.
    bool ForgetVehicle(engine::GameObject* marker, bool& triggered, const engine::Ref<engine::GameObject>& button);
    void ShowEnterOrAd(VehiclePlayer* vehicle, const engine::Ref<engine::GameObject>& enter);
    void OnlyFlag(bool& flag);
    void TintChoice(const std::vector<engine::Ref<engine::Image>>& images, int index);
    void ApplyScheme(int inputNumber);
    engine::Coroutine HideHitPanel();
    // Asks for the rewarded ad whose reward runs the swap behind the fade.
    void PaidSwap(const std::string& placement, std::function<void()> swap);
    void CallCar(int carNumber);
    void CallBike();
    void CallHelicopter();

    // A button binds one method per name: the argument picks the form, true the offer panel's,
    // false the zone prompt's.
    void AcceptMissionBound(bool miniGame);
    void RejectMissionBound(bool IsMiniGame);
    void PayReward();
    void DoubleRewardGranted();
    void SubscribeMissions(bool on);

    std::vector<std::pair<engine::Ref<engine::Button>, int>> clickHooks_;
    // The mission whose target was reached: the completion pays its reward, whichever mission the
    // panels showed last.
    engine::Ref<MissionData> completedMission_;
    // The reward paid at the last completion, which the double reward pays once more.
    int lastReward_ = 0;
    bool missionsSubscribed_ = false;
};

}  // namespace game

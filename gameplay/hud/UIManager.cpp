/*
 * Runs the city's HUD by turning the player's trigger and button events into visible panels and
 * raised events. Touching a vehicle's trigger remembers that vehicle and shows its enter button or
 * the ad button; a press hides the controls, raises an event with the vehicle's GUID and leads to
 * that vehicle's controls. The static enterIndexGUID carries the choice between these steps, and
 * four flags record which control set is current. Vehicle swaps pass through a rewarded ad and a
 * fade, then join the same entry methods. Start subscribes and OnDestroy undoes it, so the two
 * must change together.
 */
#include "gameplay/hud/UIManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/models/Animator.h"
#include "engine/models/Audio.h"
#include "gameplay/Show.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/Player.h"
#include "gameplay/control/PoliceLights.h"
#include "gameplay/control/VehicleManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "monetization/AdsManager.h"
#include "packages/CarControllerSettings.h"
#include "packages/CarDashboardDisplay.h"
#include "packages/ThirdPersonCamera.h"
#include "packages/TouchDrivingButtons.h"
#include "shell/SoundManager.h"
#include "shell/DataManager.h"
#include "services/analytics/DesignEvent.h"

namespace game {

using engine::Color;
using engine::Debug;
using engine::GameObject;
using engine::Vector3;

// The strings are the names under which members are registered, and they need not equal the C++
// names: "AcceptMission" leads to AcceptMissionBound. A renamed member should keep its string, or
// a lookup by the old name no longer finds it. PlayerEnterInHelicopter has two overloads, and the
// cast picks the one without arguments.
void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Base<SceneLoader>()
        .Field("m_CarControlsCanvas", &UIManager::m_CarControlsCanvas)
        .Field("m_MapCanvas", &UIManager::m_MapCanvas)
        .Field("m_BikeControlsCanvas", &UIManager::m_BikeControlsCanvas)
        .Field("m_PoliceControlsPanel", &UIManager::m_PoliceControlsPanel)
        .Field("m_HelicopterControlsPanel", &UIManager::m_HelicopterControlsPanel)
        .Field("m_HeliControlPanel", &UIManager::m_HeliControlPanel)
        .Field("m_HitPanel", &UIManager::m_HitPanel)
        .Field("m_EnterButton", &UIManager::m_EnterButton)
        .Field("m_EnterButtonInHelicopter", &UIManager::m_EnterButtonInHelicopter)
        .Field("m_EnterButtonInBike", &UIManager::m_EnterButtonInBike)
        .Field("m_AdButton", &UIManager::m_AdButton)
        .Field("m_OutOfCarButton", &UIManager::m_OutOfCarButton)
        .Field("m_GetOfTheBike", &UIManager::m_GetOfTheBike)
        .Field("m_GetOfTheHelicopter", &UIManager::m_GetOfTheHelicopter)
        .Field("m_FadeImage", &UIManager::m_FadeImage)
        .Field("m_RightHandBtnsDashboard", &UIManager::m_RightHandBtnsDashboard)
        .Field("m_LeftHandBtnsDashboard", &UIManager::m_LeftHandBtnsDashboard)
        .Field("m_RightHandMobileBtns", &UIManager::m_RightHandMobileBtns)
        .Field("m_LeftHandMobileBtns", &UIManager::m_LeftHandMobileBtns)
        .Field("m_CarDashboardDisplay", &UIManager::m_CarDashboardDisplay)
        .Field("m_DriftImage", &UIManager::m_DriftImage)
        .Field("m_MusicSlider", &UIManager::m_MusicSlider)
        .Field("m_SoundSlider", &UIManager::m_SoundSlider)
        .Field("m_ControlsImages", &UIManager::m_ControlsImages)
        .Field("m_QualityImages", &UIManager::m_QualityImages)
        .Field("m_SettingPanel", &UIManager::m_SettingPanel)
        .Field("CameraController", &UIManager::CameraController)
        .Field("player", &UIManager::player)
        .Field("m_HelicopterRequiredPanel", &UIManager::m_HelicopterRequiredPanel)
        .Field("m_MissionPanel", &UIManager::m_MissionPanel)
        .Field("m_MissionTitle", &UIManager::m_MissionTitle)
        .Field("m_MissionText", &UIManager::m_MissionText)
        .Field("m_PoliceManMissionPanel", &UIManager::m_PoliceManMissionPanel)
        .Field("m_PoliceManMissionTitle", &UIManager::m_PoliceManMissionTitle)
        .Field("m_PoliceManMissionText", &UIManager::m_PoliceManMissionText)
        .Field("m_MissionMiniPanel", &UIManager::m_MissionMiniPanel)
        .Field("m_MissionMiniTitle", &UIManager::m_MissionMiniTitle)
        .Field("m_MissionMiniText", &UIManager::m_MissionMiniText)
        .Field("m_MissionCounterText", &UIManager::m_MissionCounterText)
        .Field("m_MissionInfoPanel", &UIManager::m_MissionInfoPanel)
        .Field("m_MissionInfoTitle", &UIManager::m_MissionInfoTitle)
        .Field("m_MissionInfoText", &UIManager::m_MissionInfoText)
        .Field("m_TimerPanel", &UIManager::m_TimerPanel)
        .Field("m_MissionCompletePanel", &UIManager::m_MissionCompletePanel)
        .Field("m_MissionFailedPanel", &UIManager::m_MissionFailedPanel)
        .Field("m_PoliceRankPanel", &UIManager::m_PoliceRankPanel)
        .Field("m_InappRatePanel", &UIManager::m_InappRatePanel)
        .Method("AcceptMission", &UIManager::AcceptMissionBound)
        .Method("RejectMission", &UIManager::RejectMissionBound)
        .Method("AcceptMissionPoliceman", &UIManager::AcceptMissionPoliceman)
        .Method("RejectMissionPoliceman", &UIManager::RejectMissionPoliceman)
        .Method("HideMiniMissionUI", &UIManager::HideMiniMissionUI)
        .Method("ShowInfoMissionPanel", &UIManager::ShowInfoMissionPanel)
        .Method("HideInfoMissionPanel", &UIManager::HideInfoMissionPanel)
        .Method("NextMissions", &UIManager::NextMissions)
        .Method("DoubleRewardOnReward", &UIManager::DoubleRewardOnReward)
        .Method("ReplaceHelicopterForMission", &UIManager::ReplaceHelicopterForMission)
        .Method("StartLoadingScene", &UIManager::StartLoadingScene)
        .Method("Setting", &UIManager::Setting)
        .Method("SettingOk", &UIManager::SettingOk)
        .Method("Click", &UIManager::Click)
        .Method("SetInputSystem", &UIManager::SetInputSystem)
        .Method("SetQualityLevel", &UIManager::SetQualityLevel)
        .Method("SetSoundVolume", &UIManager::SetSoundVolume)
        .Method("SetMusicVolume", &UIManager::SetMusicVolume)
        .Method("SetDrifting", &UIManager::SetDrifting)
        .Method("SetPoliceSiren", &UIManager::SetPoliceSiren)
        .Method("ReplaceWithCar", &UIManager::ReplaceWithCar)
        .Method("ReplaceWithBike", &UIManager::ReplaceWithBike)
        .Method("ReplaceHelicopterFromMobile", &UIManager::ReplaceHelicopterFromMobile)
        .Method("LoadVehicleSelectionScene", &UIManager::LoadVehicleSelectionScene)
        .Method("EnablePoliceManCntrols", &UIManager::EnablePoliceManCntrols)
        .Method("BooleansFalse", &UIManager::BooleansFalse)
        .Method("PlayerEnterInCar", &UIManager::PlayerEnterInCar)
        .Method("PlayerEnterInHelicopter", static_cast<void (UIManager::*)()>(&UIManager::PlayerEnterInHelicopter))
        .Method("PlayerEnterInBike", &UIManager::PlayerEnterInBike)
        .Method("GetOutOfTheCar", &UIManager::GetOutOfTheCar)
        .Method("PlayerLeaveBike", &UIManager::PlayerLeaveBike)
        .Method("PlayerLeaveHelicopter", &UIManager::PlayerLeaveHelicopter)
        .Method("UnlockVehicle", &UIManager::UnlockVehicle);
}
ENGINE_REGISTER_COMPONENT(UIManager);

// The two volume fields are the shell's, which resets them itself.
static engine::StaticReset g_resetUIManager([] {
    // Static members outlive a single HUD, so subscribers and the last chosen GUID would carry
    // over if they were not emptied here.
    UIManager::EnterCarTimelineEnabled.Clear();
    UIManager::OnPlayerSelectMission.Clear();
    UIManager::OnPlayerRejectMission.Clear();
    UIManager::enterIndexGUID.clear();
});

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};

GameManager* Gm() { return GameManager::instance.get(); }
VehiclePlayer* VehicleOf(GameObject* go) { return go ? go->GetComponentInParent<VehiclePlayer>() : nullptr; }
engine::Button* ButtonOn(const engine::Ref<GameObject>& go) { return go ? go->GetComponent<engine::Button>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- life

void UIManager::Awake() {
    enterButton.reset(ButtonOn(m_EnterButton));
    enterButtonInHelicopter.reset(ButtonOn(m_EnterButtonInHelicopter));
    enterButtonInBike.reset(ButtonOn(m_EnterButtonInBike));
    adButton.reset(ButtonOn(m_AdButton));
    carLeaveButton.reset(ButtonOn(m_OutOfCarButton));
    leaveBikeButton.reset(ButtonOn(m_GetOfTheBike));
    leaveHeliButton.reset(ButtonOn(m_GetOfTheHelicopter));
    _player.reset(engine::FindObjectOfType<Player>());
}

void UIManager::Start() {
    if (Player* p = _player.get()) {
        p->OnExitCarAnimationEnd.Add(this, &UIManager::EnablePoliceMan);
        p->OnEnterCarAnimationEnd.Add(this, &UIManager::EnableVehicleControls);
    }
    Player::OnTriggerEnterCar.Add(this, &UIManager::OnPlayerTriggerWithCar);
    Player::OnTriggerExitCar.Add(this, &UIManager::OnPlayerTriggerExitCar);
    Player::OnTriggerEnterHelicopter.Add(this, &UIManager::OnPlayerTriggerWithHelicopter);
    Player::OnTriggerExitHelicopter.Add(this, &UIManager::OnPlayerTriggerExitHelicopter);
    Player::OnTriggerEnterBike.Add(this, &UIManager::OnPlayerTriggerWithBike);
    Player::OnTriggerExitBike.Add(this, &UIManager::OnPlayerTriggerExitBike);
    VehiclePlayer::PedestrianKilled.Add(this, &UIManager::HandlePedestrianDeath);
    // Connects a button to a HUD method and stores the listener's id in clickHooks_, which
    // OnDestroy needs to remove just that listener. The callback tests its Ref at the click and
    // does nothing once that yields null. A missing button is skipped.
    auto hook = [this](const engine::Ref<engine::Button>& b, void (UIManager::*m)()) {
        if (!b) return;
        engine::Ref<UIManager> self(this);
        clickHooks_.emplace_back(b, b->onClick.AddListener([self, m] {
            if (UIManager* hud = self.get()) (hud->*m)();
        }));
    };
    hook(enterButton, &UIManager::PlayerEnterInCar);
    hook(enterButtonInHelicopter, static_cast<void (UIManager::*)()>(&UIManager::PlayerEnterInHelicopter));
    hook(enterButtonInBike, &UIManager::PlayerEnterInBike);
    hook(adButton, &UIManager::UnlockVehicle);
    hook(carLeaveButton, &UIManager::GetOutOfTheCar);
    hook(leaveBikeButton, &UIManager::PlayerLeaveBike);
    hook(leaveHeliButton, &UIManager::PlayerLeaveHelicopter);
    SubscribeMissions(true);
    InitialSetting();
}

void UIManager::OnDestroy() {
    // Mirrors Start: each Add there has its Remove here, with the same object and method. A
    // subscription added to Start needs its counterpart here, because the static events outlive
    // this HUD.
    if (Player* p = _player.get()) {
        p->OnExitCarAnimationEnd.Remove(this, &UIManager::EnablePoliceMan);
        p->OnEnterCarAnimationEnd.Remove(this, &UIManager::EnableVehicleControls);
    }
    Player::OnTriggerEnterCar.Remove(this, &UIManager::OnPlayerTriggerWithCar);
    Player::OnTriggerExitCar.Remove(this, &UIManager::OnPlayerTriggerExitCar);
    Player::OnTriggerEnterHelicopter.Remove(this, &UIManager::OnPlayerTriggerWithHelicopter);
    Player::OnTriggerExitHelicopter.Remove(this, &UIManager::OnPlayerTriggerExitHelicopter);
    Player::OnTriggerEnterBike.Remove(this, &UIManager::OnPlayerTriggerWithBike);
    Player::OnTriggerExitBike.Remove(this, &UIManager::OnPlayerTriggerExitBike);
    VehiclePlayer::PedestrianKilled.Remove(this, &UIManager::HandlePedestrianDeath);
    SubscribeMissions(false);
    for (auto& [button, id] : clickHooks_)
        if (button) button->onClick.RemoveListener(id);
    clickHooks_.clear();
}

void UIManager::EnableTimelineForCarIn() {
    if (!EnterCarTimelineEnabled.empty()) EnterCarTimelineEnabled.Invoke(enterIndexGUID);
}

// ---------------------------------------------------------------- triggers

void UIManager::RememberVehicle(VehiclePlayer* vehicle, bool& triggered) {
    // The three values belong together: vehicleToUnlock recognises the matching exit, the flag
    // tells UnlockVehicle which kind to enter, and the GUID is what the entry methods use. The
    // vehicle must not be null, which the trigger handlers check first. A later trigger replaces
    // the remembered vehicle and the GUID.
    vehicleToUnlock.reset(vehicle);
    triggered = true;
    enterIndexGUID = vehicle->VehicleGUID;
}

void UIManager::ShowEnterOrAd(VehiclePlayer* vehicle, const engine::Ref<GameObject>& enter) {
    // The lock is looked up by VehicleName while entry works by GUID, so vehicles that share a
    // name share their lock. The two buttons get opposite states, so a locked vehicle offers the
    // ad in place of the enter button.
    const bool unlocked = DataManager::CheckVehicleUnlocked(vehicle->VehicleName);
    Show(enter, unlocked);
    Show(m_AdButton, !unlocked);
}

// Undoes RememberVehicle if the marker belongs to the remembered vehicle, and tells the caller
// whether it did. If the player touches A and then B, leaving A returns false and changes nothing,
// while leaving B clears the state. The entry methods reset vehicleToUnlock, so an exit trigger
// that fires after boarding also returns false and leaves enterIndexGUID intact.
bool UIManager::ForgetVehicle(GameObject* marker, bool& triggered, const engine::Ref<GameObject>& button) {
    VehiclePlayer* remembered = vehicleToUnlock.get();
    // Leaving a neighbour's trigger must not take away the button of the vehicle at hand.
    if (!remembered || VehicleOf(marker) != remembered) return false;
    remembered->ShowParkingVFX();
    triggered = false;
    vehicleToUnlock.reset();
    enterIndexGUID = "";
    Show(button, false);
    Show(m_AdButton, false);
    return true;
}

void UIManager::OnPlayerTriggerWithCar(int, GameObject* marker) {
    VehiclePlayer* vehicle = VehicleOf(marker);
    if (!vehicle) return;
    RememberVehicle(vehicle, carTriggered);
    if (CameraController && player) CameraController->SetFollowTarget(player->transform());
    ShowEnterOrAd(vehicle, m_EnterButton);
}

void UIManager::OnPlayerTriggerExitCar(int, GameObject* marker) {
    // ForgetVehicle stands first in the condition, so the state is cleared even if the camera or
    // the player is missing. A neighbour's exit returns false and leaves the camera's target
    // alone.
    if (ForgetVehicle(marker, carTriggered, m_EnterButton) && CameraController && player)
        CameraController->SetFollowTarget(player->transform());
}

void UIManager::OnPlayerTriggerWithHelicopter(int, GameObject* marker) {
    VehiclePlayer* vehicle = VehicleOf(marker);
    if (!vehicle) return;
    RememberVehicle(vehicle, helicopterTriggered);
    ShowEnterOrAd(vehicle, m_EnterButtonInHelicopter);
    if (GameManager* gm = Gm()) gm->IsFromMobile = false;
}

void UIManager::OnPlayerTriggerExitHelicopter(int, GameObject* marker) {
    ForgetVehicle(marker, helicopterTriggered, m_EnterButtonInHelicopter);
}

void UIManager::OnPlayerTriggerWithBike(int, GameObject* marker) {
    VehiclePlayer* vehicle = VehicleOf(marker);
    if (!vehicle) return;
    RememberVehicle(vehicle, bikeTriggered);
    ShowEnterOrAd(vehicle, m_EnterButtonInBike);
    enterIndexGUID = vehicle->VehicleGUID;
}

void UIManager::OnPlayerTriggerExitBike(int, GameObject* marker) {
    ForgetVehicle(marker, bikeTriggered, m_EnterButtonInBike);
}

// ---------------------------------------------------------------- entering

void UIManager::PlayerEnterInCar() {
    // The car is found through enterIndexGUID, so a trigger or CallCar must have set it first.
    // With an unknown GUID or a car lying over, the method returns before anything is hidden or
    // reset, and the HUD stays as it was.
    VehicleManager* registry = VehicleManager::Instance.get();
    VehiclePlayer* vehicle = registry ? registry->GetVehicleByGUID(enterIndexGUID) : nullptr;
    if (!vehicle) return;
    // On its side or roof (tilted by more than about 84 degrees) a car cannot be entered.
    if (Vector3::Dot(vehicle->transform()->up(), Vector3::up()) < 0.1f) return;
    carTriggered = false;
    vehicleToUnlock.reset();
    // The car's controls are not shown here: EnableVehicleControls does that when the enter
    // animation ends, as subscribed in Start. Helicopter and bike switch theirs on at once.
    DisableAllControls();
    OnPlayerEnterInCar.Invoke(vehicle->VehicleGUID);
    // After the raise: the subscribers see IsFromMobile as the caller left it.
    if (GameManager* gm = Gm()) {
        gm->CurrentVehiclePlayer.reset(vehicle);
        gm->IsInsideVehicle = true;
        gm->IsFromMobile = false;
    }
}

void UIManager::PlayerEnterInHelicopter() { PlayerEnterInHelicopter(enterIndexGUID); }

// Takes the GUID by value, so the copy stays the same should a subscriber change the static
// enterIndexGUID during the raise. The helicopter's controls appear after the subscribers have
// run.
void UIManager::PlayerEnterInHelicopter(std::string guid) {
    helicopterTriggered = false;
    vehicleToUnlock.reset();
    DisableAllControls();
    OnPlayerEnterInHelicopter.Invoke(guid);
    EnableHelicopterControls();
}

void UIManager::PlayerEnterInBike() {
    bikeTriggered = false;
    vehicleToUnlock.reset();
    DisableAllControls();
    OnPlayerSitOnBike.Invoke(enterIndexGUID);
    EnableBikeControls();
}

// The argument must be one of the four members cleared here. Clearing comes first and setting
// second; in the opposite order the chosen flag would be wiped out too. Exactly one control set is
// current afterwards.
void UIManager::OnlyFlag(bool& flag) {
    bikeControlsEnabled = carControlsEnabled = helicopterControlsEnabled = policeManControls = false;
    flag = true;
}

void UIManager::EnableVehicleControls() {
    Show(m_EnterButton, false);
    Show(m_AdButton, false);
    Show(m_PoliceControlsPanel, false);
    Show(m_CarControlsCanvas, true);
    OnlyFlag(carControlsEnabled);
    if (MissionManager* mm = MissionManager::Instance.get()) mm->ShowAllMissions();
}

// Hides the other sets itself, so the result doesn't depend on DisableAllControls having run. The
// helicopter's controls are spread over two panels, which must be shown together.
void UIManager::EnableHelicopterControls() {
    Show(m_AdButton, false);
    Show(m_PoliceControlsPanel, false);
    Show(m_EnterButtonInHelicopter, false);
    Show(m_BikeControlsCanvas, false);
    Show(m_CarControlsCanvas, false);
    Show(m_HeliControlPanel, true);
    Show(m_HelicopterControlsPanel, true);
    OnlyFlag(helicopterControlsEnabled);
    if (MissionManager* mm = MissionManager::Instance.get()) mm->ShowAllMissions();
}

void UIManager::EnableBikeControls() {
    Show(m_AdButton, false);
    Show(m_CarControlsCanvas, false);
    Show(m_HelicopterControlsPanel, false);
    Show(m_PoliceControlsPanel, false);
    Show(m_EnterButtonInBike, false);
    Show(m_BikeControlsCanvas, true);
    OnlyFlag(bikeControlsEnabled);
    if (MissionManager* mm = MissionManager::Instance.get()) mm->ShowAllMissions();
}

// Hides the panels but leaves the four flags alone, so EnableSelectedControls can bring the same
// set back. Code that changes the kind of control must also call OnlyFlag or BooleansFalse.
void UIManager::DisableAllControls() {
    Show(m_PoliceControlsPanel, false);
    Show(m_BikeControlsCanvas, false);
    Show(m_HelicopterControlsPanel, false);
    Show(m_HeliControlPanel, false);
    Show(m_CarControlsCanvas, false);
    Show(m_MapCanvas, false);
}

// Shows the set of the first flag found, in the order bike, car, helicopter, on foot. It hides no
// other set, so a change from one to another needs DisableAllControls before it.
void UIManager::EnableSelectedControls() {
    if (bikeControlsEnabled) {
        Show(m_BikeControlsCanvas, true);
    } else if (carControlsEnabled) {
        Show(m_CarControlsCanvas, true);
    } else if (helicopterControlsEnabled) {
        Show(m_HelicopterControlsPanel, true);
        Show(m_HeliControlPanel, true);
    } else if (policeManControls) {
        Show(m_PoliceControlsPanel, true);
    }
    // Shown whatever the flags say, even when none is set, because DisableAllControls hides the
    // map as well.
    Show(m_MapCanvas, true);
}

// Sets its flag without clearing the others: with carControlsEnabled still true,
// EnableSelectedControls shows the car canvas and not the on-foot panel. EnablePoliceMan does the
// whole switch.
void UIManager::EnablePoliceManCntrols() {
    policeManControls = true;
    EnableSelectedControls();
}

void UIManager::BooleansFalse() {
    bikeControlsEnabled = carControlsEnabled = helicopterControlsEnabled = policeManControls = false;
}

// ---------------------------------------------------------------- leaving

void UIManager::GetOutOfTheCar() {
    // The screen and the flags are cleared before the raise, so subscribers of OnPlayerLeaveCar
    // find no control set current.
    DisableAllControls();
    BooleansFalse();
    Show(m_OutOfCarButton, false);
    OnPlayerLeaveCar.Invoke();
}

// EnableSelectedControls reads the flags, so OnlyFlag has to come before it, and hiding comes
// before both.
void UIManager::EnablePoliceMan() {
    DisableAllControls();
    OnlyFlag(policeManControls);
    EnableSelectedControls();
}

void UIManager::PlayerLeaveBike() {
    // The event goes out first, while the bike's controls and flag are still in place. Unlike the
    // car, there is no wait for an animation: the on-foot controls return in the same call.
    // PlayerLeaveHelicopter keeps the same order.
    OnPlayerLeaveBike.Invoke();
    DisableAllControls();
    OnlyFlag(policeManControls);
    EnableSelectedControls();
    Show(m_GetOfTheBike, false);
}

void UIManager::PlayerLeaveHelicopter() {
    OnPlayerLeaveHelicopter.Invoke();
    DisableAllControls();
    OnlyFlag(policeManControls);
    EnableSelectedControls();
    Show(m_GetOfTheHelicopter, false);
}

// ---------------------------------------------------------------- rides paid by ads

// One ad pays one ride: nothing is saved, and the vehicle stays locked.
void UIManager::UnlockVehicle() {
    if (!vehicleToUnlock) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewarded(AdsManager::RewardAction(this,
                                               [this] {
                                                   // The flags are read when the reward arrives, not at
                                                   // the press, so a change in between counts. If more
                                                   // than one is set, bike comes before car and car
                                                   // before helicopter.
                                                   if (bikeTriggered)
                                                       PlayerEnterInBike();
                                                   else if (carTriggered)
                                                       PlayerEnterInCar();
                                                   else if (helicopterTriggered)
                                                       PlayerEnterInHelicopter();
                                               }),
                      "VehicleUnlockedGameplay");
}

// Shared by the three vehicle calls. The reward starts the fade, and the fade runs the swap once
// the image is opaque, so the change of vehicle stays out of sight. The swap is captured by value
// because it can run after this call has returned. Without an AdsManager nothing happens.
void UIManager::PaidSwap(const std::string& placement, std::function<void()> swap) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewarded(AdsManager::RewardAction(this, [this, swap] { FadeImage(swap); }), placement);
}

void UIManager::ReplaceWithCar(int carNumber) {
    GameManager* gm = Gm();
    if (!gm) return;
    // Both ends are checked before the cast to size_t, which would turn -1 into a huge index. With
    // 4 cars, 0 to 3 pass.
    if (carNumber < 0 || carNumber >= static_cast<int>(gm->m_Cars.size())) {
        Debug::LogWarning("[UIManager] ReplaceWithCar: no car " + std::to_string(carNumber) + " among " +
                          std::to_string(gm->m_Cars.size()) + "; ignored.");
        return;
    }
    GameObject* called = gm->m_Cars[static_cast<size_t>(carNumber)].get();
    if (VehiclePlayer* current = gm->CurrentVehiclePlayer.get()) {
        Debug::LogError("VehiclePlayer.Instance.gameObject " + current->gameObject()->Path());
        Debug::LogError(" GameManager.instance.m_Vehicles[carNumber].gameObject " +
                        std::string(called ? called->Path() : "none"));
        if (called && current->gameObject() == called) {
            Show(gm->VehicleAlreadySelectedToast, true);
            return;
        }
    }
    // Just the number is captured, and CallCar looks the car up again, since the list may have
    // changed by the time the reward arrives.
    PaidSwap("MobilePurchaseCar", [this, carNumber] { CallCar(carNumber); });
}

void UIManager::CallCar(int carNumber) {
    GameManager* gm = Gm();
    // Tests the upper end alone: ReplaceWithCar has already turned negative numbers away, and a
    // new caller must do the same.
    if (!gm || carNumber >= static_cast<int>(gm->m_Cars.size())) return;
    GameObject* called = gm->m_Cars[static_cast<size_t>(carNumber)].get();
    VehiclePlayer* car = called ? called->GetComponent<VehiclePlayer>() : nullptr;
    if (!car) {
        Debug::LogError("[UIManager] The called car " + std::to_string(carNumber) +
                        " or its VehiclePlayer is missing; no swap.");
        return;
    }
    // Only now, once the ad paid: the officer moves to the car that he will ride.
    if (gm->IsInsideVehicle && gm->m_ThirdPersonCharacter)
        gm->m_ThirdPersonCharacter->transform()->SetPositionAndRotation(car->transform()->position(),
                                                                        car->transform()->rotation());
    // The order matters from here. PlayerEnterInCar finds its car through enterIndexGUID, so that
    // is set first. IsFromMobile turns true before the call so that subscribers of
    // OnPlayerEnterInCar can see it; PlayerEnterInCar sets it back to false after the raise.
    enterIndexGUID = car->VehicleGUID;
    OnPlayerChangeWithCar.Invoke(enterIndexGUID);
    gm->IsFromMobile = true;
    PlayerEnterInCar();
}

void UIManager::ReplaceWithBike(int) {
    GameManager* gm = Gm();
    if (!gm) return;
    VehiclePlayer* current = gm->CurrentVehiclePlayer.get();
    if (current && gm->m_Bike && current->gameObject() == gm->m_Bike.get()) {
        Show(gm->VehicleAlreadySelectedToast, true);
        return;
    }
    PaidSwap("MobilePurchaseBike", [this] { CallBike(); });
}

void UIManager::CallBike() {
    GameManager* gm = Gm();
    if (!gm) return;
    VehiclePlayer* bike = gm->m_Bike ? gm->m_Bike->GetComponent<VehiclePlayer>() : nullptr;
    if (!bike) {
        Debug::LogError("[UIManager] The called motorbike or its VehiclePlayer is missing; no swap.");
        return;
    }
    // Applies when the officer is on foot but a current vehicle is still recorded: the character
    // is placed where the animator's object stands. While he rides, his position is left as it is.
    if (gm->CurrentVehiclePlayer && !gm->IsInsideVehicle && gm->m_ThirdPersonCharacter && gm->playerAnimator) {
        engine::Transform* stands = gm->playerAnimator->transform();
        gm->m_ThirdPersonCharacter->transform()->SetPositionAndRotation(stands->position(), stands->rotation());
    }
    enterIndexGUID = bike->VehicleGUID;
    OnPlayerChangeWithBike.Invoke(enterIndexGUID);
    gm->IsFromMobile = true;
    PlayerEnterInBike();
}

// Works like ReplaceWithBike: the number is ignored, and a helicopter already in use brings the
// toast in place of an ad.
void UIManager::ReplaceHelicopterFromMobile(int) {
    GameManager* gm = Gm();
    if (!gm) return;
    VehiclePlayer* current = gm->CurrentVehiclePlayer.get();
    if (current && gm->m_Helicopter && current->gameObject() == gm->m_Helicopter.get()) {
        Show(gm->VehicleAlreadySelectedToast, true);
        return;
    }
    PaidSwap("MobilePurchaseHelicopter", [this] { CallHelicopter(); });
}

void UIManager::CallHelicopter() {
    GameManager* gm = Gm();
    if (!gm) return;
    VehiclePlayer* heli = gm->m_Helicopter ? gm->m_Helicopter->GetComponent<VehiclePlayer>() : nullptr;
    if (!heli) {
        Debug::LogError("[UIManager] The called helicopter or its VehiclePlayer is missing; no swap.");
        return;
    }
    // Set before both raises, while CallCar and CallBike set it between the change event and the
    // entry. Subscribers of OnPlayerChangeWithHelicopter therefore already see true.
    gm->IsFromMobile = true;
    Show(m_HelicopterRequiredPanel, false);
    enterIndexGUID = heli->VehicleGUID;
    OnPlayerChangeWithHelicopter.Invoke(enterIndexGUID);
    PlayerEnterInHelicopter(enterIndexGUID);
}

// ---------------------------------------------------------------- fade

engine::Coroutine UIManager::FadeInImage(std::function<void()> action) {
    // Raises the alpha from 0 to 1 over kFadeDuration, runs the action behind the opaque image,
    // holds for kFadeHold and switches the image off. A quarter of the way through, alpha is 0.25.
    // The image is fetched again after each wait because it may be gone by then, and the action
    // runs even with no image at all.
    engine::Image* image = m_FadeImage.get();
    if (image) {
        image->gameObject()->SetActive(true);
        image->color.a = 0.0f;
    }
    float elapsed = 0.0f;
    while (elapsed < kFadeDuration) {
        elapsed += engine::Time::deltaTime;
        if (engine::Image* img = m_FadeImage.get()) img->color.a = engine::Mathf::Clamp01(elapsed / kFadeDuration);
        co_await engine::NextFrame{};
    }
    if (engine::Image* img = m_FadeImage.get()) img->color.a = 1.0f;
    if (action) action();
    co_await engine::WaitForSeconds{kFadeHold};
    // Alpha stays at 1 on the inactive image; the next fade sets it to 0 at its start.
    if (engine::Image* img = m_FadeImage.get()) img->gameObject()->SetActive(false);
}

void UIManager::FadeImage(std::function<void()> action) { StartCoroutine(FadeInImage(std::move(action))); }

// ---------------------------------------------------------------- pedestrian hit

void UIManager::HandlePedestrianDeath() {
    Show(m_HitPanel, false);
    if (hitCoroutine) {
        StopCoroutine(hitCoroutine);
        hitCoroutine = {};
    }
    Show(m_HitPanel, true);
    hitCoroutine = StartCoroutine(HideHitPanel());
    // The penalty never takes the balance below 1.
    if (DataManager::GetCoins() > 20) DataManager::AddCoins(-20);
}

engine::Coroutine UIManager::HideHitPanel() {
    co_await engine::WaitForSeconds{2.0f};
    Show(m_HitPanel, false);
}

// ---------------------------------------------------------------- settings

void UIManager::Setting() {
    Click();
    Show(m_SettingPanel, true);
}

void UIManager::SettingOk() {
    Click();
    Show(m_SettingPanel, false);
}

// The click sound belongs to the scene's sound manager; a city without one clicks silently.
void UIManager::Click() { SoundManager::Click(0.65f); }

// The index must lie within the images; the callers check that, not this method. All images turn
// white first, so the previous choice need not be known. Null entries are skipped, the chosen one
// included.
void UIManager::TintChoice(const std::vector<engine::Ref<engine::Image>>& images, int index) {
    for (auto& img : images)
        if (img) img->color = kWhite;
    if (engine::Image* chosen = images[static_cast<size_t>(index)].get()) chosen->color = kGreen;
}

void UIManager::ApplyScheme(int inputNumber) {
    // Number 3 selects the left-hand layout and stops here, without touching the mobile control
    // scheme. 0 to 2 use the right-hand layout and are cast straight to MobileControlScheme, so
    // they must match the enum's values.
    if (inputNumber == 3) {
        LeftHandSetting();
        return;
    }
    RightHandSetting();
    platform::CarControllerSettings::SetMobileControlScheme(static_cast<platform::MobileControlScheme>(inputNumber));
}

void UIManager::SetInputSystem(int inputNumber) {
    // The limit of 3 fits ApplyScheme, and the size test protects TintChoice: with 3 images,
    // number 3 is refused before anything is saved or changed.
    if (inputNumber < 0 || inputNumber > 3 || inputNumber >= static_cast<int>(m_ControlsImages.size())) return;
    TintChoice(m_ControlsImages, inputNumber);
    DataManager::SetInputControls(inputNumber);
    ApplyScheme(inputNumber);
}

// Does what SetInputSystem does except for the saving, so the stored choice stays as it is.
void UIManager::ApplyInputSystem(int inputNumber) {
    if (inputNumber < 0 || inputNumber > 3 || inputNumber >= static_cast<int>(m_ControlsImages.size())) return;
    TintChoice(m_ControlsImages, inputNumber);
    ApplyScheme(inputNumber);
}

// Disables the left-hand set before enabling the right-hand one, so the switch doesn't leave both
// enabled on the way. LeftHandSetting is the mirror image, and a control added to one layout needs
// its switch in both.
void UIManager::RightHandSetting() {
    if (m_CarDashboardDisplay) m_CarDashboardDisplay->SetControllerButtons(m_RightHandBtnsDashboard.get());
    if (m_LeftHandMobileBtns) m_LeftHandMobileBtns->set_enabled(false);
    Show(m_LeftHandBtnsDashboard, false);
    if (m_RightHandMobileBtns) m_RightHandMobileBtns->set_enabled(true);
}

void UIManager::LeftHandSetting() {
    if (m_CarDashboardDisplay) m_CarDashboardDisplay->SetControllerButtons(m_LeftHandBtnsDashboard.get());
    Show(m_RightHandBtnsDashboard, false);
    if (m_RightHandMobileBtns) m_RightHandMobileBtns->set_enabled(false);
    if (m_LeftHandMobileBtns) m_LeftHandMobileBtns->set_enabled(true);
}

void UIManager::SetQualityLevel(int inputNumber) {
    // The number of quality images sets the range, so a level without a slot there is neither
    // saved nor applied.
    if (inputNumber < 0 || inputNumber >= static_cast<int>(m_QualityImages.size())) return;
    DataManager::SetQualityLevel(inputNumber);
    TintChoice(m_QualityImages, inputNumber);
    engine::QualitySettings::SetQualityLevel(inputNumber, true);
}

// The slider is the source of the value: without one, nothing is saved and no event is raised.
// Saving comes before the event, so a subscriber that asks DataManager isn't ahead of the change.
// SetMusicVolume works the same way.
void UIManager::SetSoundVolume() {
    if (!m_SoundSlider) return;
    const float v = m_SoundSlider->value();
    DataManager::SetSoundVolume(v);
    if (!OnSoundChange.empty()) OnSoundChange.Invoke(v);
}

void UIManager::SetMusicVolume() {
    if (!m_MusicSlider) return;
    const float v = m_MusicSlider->value();
    DataManager::SetMusicVolume(v);
    if (!OnMusicChange.empty()) OnMusicChange.Invoke(v);
}

// Brings the settings panel in line with the saved values. A saved number may not fit the images,
// so each is range-checked before it serves as an index. Scheme 3 also has its layout applied
// here; the other schemes get just the tint.
void UIManager::InitialSetting() {
    const int scheme = DataManager::GetInputControls();
    if (scheme >= 0 && scheme < static_cast<int>(m_ControlsImages.size()) && m_ControlsImages[scheme])
        m_ControlsImages[scheme]->color = kGreen;
    const int level = DataManager::GetQualityLevel();
    if (level >= 0 && level < static_cast<int>(m_QualityImages.size()) && m_QualityImages[level])
        m_QualityImages[level]->color = kGreen;
    if (m_MusicSlider) m_MusicSlider->set_value(DataManager::GetMusicVolume());
    if (m_SoundSlider) m_SoundSlider->set_value(DataManager::GetSoundVolume());
    if (scheme == 3) LeftHandSetting();
}

void UIManager::SetDrifting() {
    // Tint and preset both follow this flag: a call that turns it on gives green and preset 2, the
    // next one white and preset 0.
    driftOn = !driftOn;
    if (m_DriftImage) m_DriftImage->color = driftOn ? kGreen : kWhite;
    platform::CarControllerSettings::SetBehaviourPresetIndex(driftOn ? 2 : 0);
}

void UIManager::SetPoliceSiren() {
    GameManager* gm = Gm();
    VehiclePlayer* current = gm ? gm->CurrentVehiclePlayer.get() : nullptr;
    if (!current) return;
    // The state is kept on the vehicle, so each one holds its own setting when the player changes
    // over. It flips even where no PoliceLights component is there to take it.
    current->policeLightsOn = !current->policeLightsOn;
    if (auto* lights = current->GetComponent<PoliceLights>()) lights->activeLight = current->policeLightsOn;
}

// ---------------------------------------------------------------- scenes

void UIManager::LoadVehicleSelectionScene() {
    // Called before the load is requested, while this scene's GameManager can still be reached.
    if (GameManager* gm = Gm()) gm->unsubscribeForcefully();
    engine::SceneManager::LoadScene(2);
}

void UIManager::StartLoadingScene(std::string sceneName) {
    // The load runs as a coroutine, so the caller need not wait for it to finish. The name was
    // taken by value and is moved on, so the caller's own string isn't needed afterwards.
    StartCoroutine(LoadSceneAsync(std::move(sceneName)));
}

}  // namespace game

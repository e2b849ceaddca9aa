/*
 * Switches the player between walking, car, bike and helicopter, and keeps controls, cameras, maps
 * and the officer's body in step with the mode. Events from the HUD, the missions and the player's
 * animations arrive through handlers added in Start and end in one of the transition methods.
 * Those share three pieces of state: playerController is the mode, CurrentVehiclePlayer the
 * vehicle in use, and vehicleGUID the last vehicle entered, which stays known after the player got
 * out. The building blocks act on whatever mode is set when they run, so a transition shuts things
 * down before it changes the mode and starts things up after.
 */
#include "gameplay/control/GameManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/math/Quaternion.h"
#include "engine/models/Animator.h"
#include "engine/models/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/control/BikeCamera.h"
#include "gameplay/control/BikeControl.h"
#include "gameplay/control/ChangeCarCameraView.h"
#include "gameplay/control/FollowTargetCamera.h"
#include "gameplay/control/HelicopterController.h"
#include "gameplay/control/Player.h"
#include "gameplay/control/VehicleManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/control/VehicleSelect.h"
#include "gameplay/hud/UIManager.h"
#include "gameplay/missions/MissionData.h"
#include "shell/MusicManager.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/missions/SetGpsToTarget.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsRemoteSettings.h"
#include "packages/CarCamera.h"
#include "packages/CarController.h"
#include "packages/CarControllerSettings.h"
#include "packages/CarDashboardDisplay.h"
#include "packages/HudNavigationManager.h"
#include "packages/HudNavigationPlayerController.h"
#include "packages/MinimapManager.h"
#include "packages/ThirdPersonCamera.h"
#include "packages/TrafficManager.h"
#include "physics/Rigidbody.h"
#include "services/analytics/DesignEvent.h"
#include "shell/DataManager.h"

namespace game {

using engine::Debug;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using platform::DesignEvent;

// StartPoliceMan has two overloads, so its bare name would be ambiguous here; the cast picks the
// one without arguments.
void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("VehicleAlreadySelectedToast", &GameManager::VehicleAlreadySelectedToast)
        .Field("m_Cars", &GameManager::m_Cars)
        .Field("m_Bike", &GameManager::m_Bike)
        .Field("m_Helicopter", &GameManager::m_Helicopter)
        .Field("m_PoliceManHudNavController", &GameManager::m_PoliceManHudNavController)
        .Field("m_HudNavigation", &GameManager::m_HudNavigation)
        .Field("m_CarCameraObject", &GameManager::m_CarCameraObject)
        .Field("m_OnFootCamera", &GameManager::m_OnFootCamera)
        .Field("m_HelicopterCamera", &GameManager::m_HelicopterCamera)
        .Field("m_BikeCamera", &GameManager::m_BikeCamera)
        .Field("m_ThirdPersonCharacter", &GameManager::m_ThirdPersonCharacter)
        .Field("m_aICars", &GameManager::m_aICars)
        .Field("m_aIPeople", &GameManager::m_aIPeople)
        .Field("m_aIPeopleSpawner", &GameManager::m_aIPeopleSpawner)
        .Field("m_CarDashboardDisplay", &GameManager::m_CarDashboardDisplay)
        .Field("m_Minimap", &GameManager::m_Minimap)
        .Field("m_TrafficController", &GameManager::m_TrafficController)
        .Field("uIManager", &GameManager::uIManager)
        .Field("playerAnimator", &GameManager::playerAnimator)
        .Method("StartPoliceMan", static_cast<void (GameManager::*)()>(&GameManager::StartPoliceMan))
        .Method("StartThirdPerson", &GameManager::StartThirdPerson)
        .Method("StartExitingCar", &GameManager::StartExitingCar)
        .Method("AcceptMission", &GameManager::AcceptMission)
        .Method("RejectMission", &GameManager::RejectMission)
        .Method("EnablePlayerControls", &GameManager::EnablePlayerControls)
        .Method("DisablePlayerControls", &GameManager::DisablePlayerControls);
}
ENGINE_REGISTER_COMPONENT(GameManager);

// Both are static and would otherwise keep their values after the component that set them is gone,
// so they are cleared together.
static engine::StaticReset g_resetGameManager([] {
    GameManager::instance.reset();
    SetGpsToTarget::FindPoliceManObject = nullptr;
});

namespace {

// Scene references are optional throughout this class: an unset one is skipped, so callers need no
// test of their own.
void SetActive(const engine::Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
// The same tolerance for components. It takes a raw pointer, so the result of a GetComponent that
// found nothing can be passed straight in.
template <class C>
void SetEnabled(C* c, bool enabled) {
    if (c) c->set_enabled(enabled);
}
engine::Rigidbody* BodyOf(engine::Component* c) { return c ? c->GetComponent<engine::Rigidbody>() : nullptr; }

}  // namespace

// Reads 1 until a value has been stored, so the first session is reported as "Session1".
int GameManager::sessionIndex() { return engine::PlayerPrefs::GetInt("sessionIndex", 1); }
void GameManager::set_sessionIndex(int value) { engine::PlayerPrefs::SetInt("sessionIndex", value); }

// ---------------------------------------------------------------- life

void GameManager::Awake() {
    // The first manager to wake keeps the slot; a later one does not replace it while it is held.
    if (!instance) instance.reset(this);
    // The route of an on-foot mission starts at the officer's navigation controller.
    SetGpsToTarget::FindPoliceManObject = []() -> engine::GameObject* {
        // Looks the manager up at each call instead of capturing this, so a call made after the
        // manager was destroyed yields null and not a dangling pointer.
        GameManager* gm = instance.get();
        auto* nav = gm ? gm->m_PoliceManHudNavController.get() : nullptr;
        return nav ? nav->gameObject() : nullptr;
    };
    ShowBannerIfEnabled();
    // Has to be found here, because RegisterEvents, called from Start, attaches to this player's
    // animation events.
    player.reset(engine::FindObjectOfType<Player>());
    if (MusicManager::Instance) {
        MusicManager::Instance->StopMusic();
        if (MusicManager* music = MusicManager::Instance.get()) music->PlayMusic(music->gameplayMusic);
    }
    // The list is built once. Entering a vehicle hides its marker, and EnableSelections later uses
    // this list to bring the markers back when the player is on foot again.
    allSelectableVehicles.clear();
    for (VehicleSelect* marker : engine::FindObjectsOfType<VehicleSelect>()) allSelectableVehicles.emplace_back(marker);
}

// Handlers are added here and not in Awake, after Awake has filled in player.
void GameManager::Start() {
    InputSetting();
    RegisterEvents();
    DesignEvent::Send("Session" + std::to_string(sessionIndex()));
}

void GameManager::OnDestroy() {
    // The banner goes first, then this object's own handlers by way of the remembered HUD and
    // player, and only then are whole event fields emptied.
    HideBannerIfEnabled();
    RemoveHandlers();
    // The HUD's fields lose every handler, whoever added it; the two volume fields stay with the
    // persistent audio singletons.
    if (UIManager* hud = uIManager.get()) {
        hud->OnPlayerEnterInCar.Clear();
        hud->OnPlayerEnterInHelicopter.Clear();
        hud->OnPlayerSitOnBike.Clear();
        hud->OnPlayerChangeWithHelicopter.Clear();
        hud->OnPlayerChangeWithCar.Clear();
        hud->OnPlayerChangeWithBike.Clear();
        hud->OnPlayerRestartMission.Clear();
        hud->OnPlayerLeaveCar.Clear();
        hud->OnPlayerLeaveBike.Clear();
        hud->OnPlayerLeaveHelicopter.Clear();
    }
    // These three are static, so they would carry their handlers into the next scene if they were
    // not emptied here.
    UIManager::EnterCarTimelineEnabled.Clear();
    UIManager::OnPlayerSelectMission.Clear();
    UIManager::OnPlayerRejectMission.Clear();
    // A reloaded city must find a live instance, never this one.
    if (instance.get() == this) instance.reset();
}

void GameManager::InputSetting() {
    // Maps the stored choice to the car package's scheme: 0 is touch, 1 the wheel, 2 tilt.
    switch (DataManager::GetInputControls()) {
        case 0:
            platform::CarControllerSettings::SetMobileControlScheme(platform::MobileControlScheme::TouchScreen);
            break;
        case 1:
            platform::CarControllerSettings::SetMobileControlScheme(platform::MobileControlScheme::SteeringWheel);
            break;
        case 2:
            platform::CarControllerSettings::SetMobileControlScheme(platform::MobileControlScheme::Gyro);
            break;
        default:
            break;  // 3, the left-handed layout, keeps the scheme
    }
}

void GameManager::ShowBannerIfEnabled() {
    AdsManager* ads = AdsManager::Instance();
    // The manager is tested first, so the remote switch is read only when there is something to
    // show a banner with.
    if (ads && AdsManager::RemoteSettings().ShowAdmobBanner) ads->ShowBanner();
}

// The switch may have turned off since the banner was shown; a banner must not outlive the city.
void GameManager::HideBannerIfEnabled() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

// ---------------------------------------------------------------- registration

void GameManager::RegisterEvents() {
    UIManager* hud = uIManager.get();
    if (hud) {
        // Remembers the HUD that received the handlers, so RemoveHandlers takes them off that same
        // object even if uIManager points elsewhere by then.
        subscribedHud_.reset(hud);
        hud->OnPlayerEnterInCar.Add(this, &GameManager::OnPlayerEnterInCar);
        // This event is static although its neighbours belong to the HUD instance, which is why
        // RemoveHandlers drops it outside its HUD test.
        UIManager::EnterCarTimelineEnabled.Add(this, &GameManager::PlayCarTimelineAnimation);
        hud->OnPlayerEnterInHelicopter.Add(this, &GameManager::OnPlayerEnterInHelicopter);
        hud->OnPlayerSitOnBike.Add(this, &GameManager::OnPlayerSitOnBike);
        UIManager::OnPlayerSelectMission.Add(this, &GameManager::AcceptMission);
        UIManager::OnPlayerRejectMission.Add(this, &GameManager::RejectMission);
        hud->OnPlayerRestartMission.Add(this, &GameManager::AcceptMission);
        hud->OnPlayerLeaveCar.Add(this, &GameManager::StartExitingCar);
        // Bike and helicopter go straight to walking. A car goes through StartExitingCar first,
        // because it may have an exit timeline to play.
        hud->OnPlayerLeaveBike.Add(this, &GameManager::StartThirdPerson);
        hud->OnPlayerLeaveHelicopter.Add(this, &GameManager::StartThirdPerson);
        hud->OnPlayerChangeWithHelicopter.Add(this, &GameManager::OnPlayerChangeWithHelicopter);
        hud->OnPlayerChangeWithCar.Add(this, &GameManager::OnPlayerChangeWithCar);
        hud->OnPlayerChangeWithBike.Add(this, &GameManager::OnPlayerChangeWithBike);
    } else {
        Debug::LogError("[GameManager] uIManager is not set; the HUD's choices reach nothing.");
    }
    // These events are static and do not depend on the HUD, so missions still reach the manager
    // when uIManager is unset.
    VehiclePlayer::OnMissionPrompt.Add(this, &GameManager::OnMissionTrigger);
    // The cast selects the overload that takes the mission, which is the signature this event
    // calls.
    VehiclePlayer::OnTriggerPoliceManMission.Add(
        this, static_cast<void (GameManager::*)(MissionData*)>(&GameManager::StartPoliceMan));
    MissionManager::OnTriggerTarget.Add(this, &GameManager::OnMissionTriggered);
    MissionManager::OnMissionCompleted.Add(this, &GameManager::MissionComleted);
    MissionManager::OnMissionFailed.Add(this, &GameManager::MissionFailed);
    if (Player* p = player.get()) {
        // Kept for the same reason as subscribedHud_: removal must address the player that was
        // subscribed to.
        subscribedPlayer_.reset(p);
        p->OnEnterCarAnimationEnd.Add(this, &GameManager::AfterEnterCarAnimationCompleteEvent);
        p->OnExitCarAnimationEnd.Add(this, &GameManager::StartThirdPerson);
    }

    // The first listed car is only the starting value. AfterEnterCarAnimationCompleteEvent
    // replaces the controller with that of the car actually entered.
    if (!m_Cars.empty() && m_Cars[0]) m_CarController.reset(m_Cars[0]->GetComponent<platform::CarController>());
    if (m_CarDashboardDisplay) m_CarDashboardDisplay->SetCar(m_CarController.get());
    if (m_CarCameraObject) m_CarCamera.reset(m_CarCameraObject->GetComponent<platform::CarCamera>());
    // The package's own view changes (its key and its timed change) go through the city's rule.
    if (platform::CarCamera* cam = m_CarCamera.get())
        cam->changeView = [](platform::CarCamera& c) { ChangeCarCameraView(c); };
    // From here on components are looked up once and cached; EnablePlayerMaps hands the cameras
    // among them to the HUD navigation.
    if (m_Helicopter) m_helicopterController.reset(m_Helicopter->GetComponent<HelicopterController>());
    if (m_BikeCamera) {
        bikeCamera.reset(m_BikeCamera->GetComponent<BikeCamera>());
        bikeCameraComponent.reset(m_BikeCamera->GetComponent<engine::Camera>());
    }
    if (m_OnFootCamera) policeManCamera.reset(m_OnFootCamera->GetComponent<engine::Camera>());
    // The helicopter's camera component sits on the rig's first child, not on the rig itself. The
    // count is checked first because GetChild(0) needs a child to exist.
    if (m_HelicopterCamera && m_HelicopterCamera->transform()->childCount() > 0)
        helicopterCamera.reset(m_HelicopterCamera->transform()->GetChild(0)->GetComponent<engine::Camera>());
}

void GameManager::RemoveHandlers() {
    // Mirrors RegisterEvents. A handler added there needs its counterpart here, or the event may
    // call into a destroyed manager.
    if (UIManager* hud = subscribedHud_.get()) {
        hud->OnPlayerEnterInCar.Remove(this, &GameManager::OnPlayerEnterInCar);
        hud->OnPlayerEnterInHelicopter.Remove(this, &GameManager::OnPlayerEnterInHelicopter);
        hud->OnPlayerSitOnBike.Remove(this, &GameManager::OnPlayerSitOnBike);
        hud->OnPlayerRestartMission.Remove(this, &GameManager::AcceptMission);
        hud->OnPlayerLeaveCar.Remove(this, &GameManager::StartExitingCar);
        hud->OnPlayerLeaveBike.Remove(this, &GameManager::StartThirdPerson);
        hud->OnPlayerLeaveHelicopter.Remove(this, &GameManager::StartThirdPerson);
        hud->OnPlayerChangeWithHelicopter.Remove(this, &GameManager::OnPlayerChangeWithHelicopter);
        hud->OnPlayerChangeWithCar.Remove(this, &GameManager::OnPlayerChangeWithCar);
        hud->OnPlayerChangeWithBike.Remove(this, &GameManager::OnPlayerChangeWithBike);
    }
    // Outside the HUD test on purpose: static events still hold this object's handlers when the
    // HUD has already gone.
    UIManager::EnterCarTimelineEnabled.Remove(this, &GameManager::PlayCarTimelineAnimation);
    UIManager::OnPlayerSelectMission.Remove(this, &GameManager::AcceptMission);
    UIManager::OnPlayerRejectMission.Remove(this, &GameManager::RejectMission);
    VehiclePlayer::OnMissionPrompt.Remove(this, &GameManager::OnMissionTrigger);
    VehiclePlayer::OnTriggerPoliceManMission.Remove(
        this, static_cast<void (GameManager::*)(MissionData*)>(&GameManager::StartPoliceMan));
    MissionManager::OnTriggerTarget.Remove(this, &GameManager::OnMissionTriggered);
    MissionManager::OnMissionCompleted.Remove(this, &GameManager::MissionComleted);
    MissionManager::OnMissionFailed.Remove(this, &GameManager::MissionFailed);
    // Only the exit notification: the enter one stays, as the officer's own handlers do.
    if (Player* p = subscribedPlayer_.get()) p->OnExitCarAnimationEnd.Remove(this, &GameManager::StartThirdPerson);
}

// Lets other code detach the manager from its events while the manager itself stays alive.
void GameManager::unsubscribeForcefully() { RemoveHandlers(); }

// ---------------------------------------------------------------- lookups

VehiclePlayer* GameManager::Registered(const std::string& guid) const {
    // Gives null when no registry exists, so each caller has to check the result before using it.
    VehicleManager* registry = VehicleManager::Instance.get();
    return registry ? registry->GetVehicleByGUID(guid) : nullptr;
}

// Goes by GUID and not by CurrentVehiclePlayer, so it still finds the vehicle after
// SetOutOfVehiclePosition has cleared the current one. The second half of leaving a car relies on
// that.
VehiclePlayer* GameManager::StoredVehicle() const { return Registered(vehicleGUID); }

// ---------------------------------------------------------------- building blocks

void GameManager::DisablePlayerControls() {
    // Freezes what belongs to the mode in playerController, so it must run before a transition
    // writes the new mode; afterwards it would act on the wrong kind of vehicle.
    VehiclePlayer* current = CurrentVehiclePlayer.get();
    VehiclePlayer* stored = StoredVehicle();
    switch (playerController) {
        case PlayerControls::BikeControls: {
            // The current vehicle is asked first. If it is unset or carries no BikeControl, the
            // vehicle stored by GUID is tried.
            BikeControl* bike = current ? current->GetComponent<BikeControl>() : nullptr;
            if (!bike && stored) bike = stored->GetComponent<BikeControl>();
            SetEnabled(bike, false);
            break;
        }
        case PlayerControls::CarControls: {
            SetEnabled(current ? current : stored, false);
            if (platform::CarController* car = m_CarController.get()) {
                // Holds the car in place: full brake, no input, engine off, and a kinematic body
                // that forces no longer move. EnablePlayerControls undoes each of these settings,
                // so a change here needs its counterpart there.
                car->brakeInput = 1.0f;
                car->canControl = false;
                car->KillEngine();
                car->set_enabled(false);
                if (engine::Rigidbody* body = BodyOf(car)) {
                    body->set_isKinematic(true);
                    body->set_drag(2.5f);
                }
            }
            break;
        }
        case PlayerControls::Helicopter: {
            HelicopterController* heli = current ? current->GetComponent<HelicopterController>() : nullptr;
            if (!heli && stored) heli = stored->GetComponent<HelicopterController>();
            SetEnabled(heli, false);
            break;
        }
        // On foot there is nothing to freeze here, so a mission prompt that reaches a walking
        // officer leaves him free to move.
        case PlayerControls::PoliceMan:
            break;
    }
}

void GameManager::EnablePlayerControls() {
    // Hands control back in the present mode. It serves both as the last step of a transition and
    // as the answer to a mission prompt, so it must not assume that the mode has just changed.
    VehiclePlayer* current = CurrentVehiclePlayer.get();
    switch (playerController) {
        case PlayerControls::BikeControls:
            // Uses the bike cached by OnPlayerSitOnBike, not the current vehicle.
            SetEnabled(bikeControl.get(), true);
            break;
        case PlayerControls::CarControls:
            SetEnabled(current, true);
            if (platform::CarController* car = m_CarController.get()) {
                // The reverse of the freeze in DisablePlayerControls. The body must stop being
                // kinematic, or the started engine could not move the car, and the drag drops from
                // 2.5 to 0.01 so that it can roll.
                car->set_enabled(true);
                car->brakeInput = 0.0f;
                car->canControl = true;
                car->StartEngine(true);
                if (engine::Rigidbody* body = BodyOf(car)) {
                    body->set_isKinematic(false);
                    body->set_drag(0.01f);
                }
            }
            break;
        case PlayerControls::Helicopter:
            if (current) SetEnabled(current->GetComponent<HelicopterController>(), true);
            break;
        case PlayerControls::PoliceMan:
            // Walking has no control component to enable here. What counts is that the vehicle
            // cameras are off and that the officer and his camera are visible.
            SetActive(m_CarCameraObject, false);
            SetActive(m_BikeCamera, false);
            if (m_HelicopterCamera) m_HelicopterCamera->gameObject()->SetActive(false);
            SetActive(m_OnFootCamera, true);
            SetActive(m_ThirdPersonCharacter, true);
            break;
    }
}

// The single place that ties a mode to its camera object. It gives null when the scene reference
// is unset, and its callers then skip that camera. The helicopter's reference is a component, so
// its game object is taken.
static GameObject* ModeCameraObject(const GameManager& gm, PlayerControls mode) {
    switch (mode) {
        case PlayerControls::BikeControls:
            return gm.m_BikeCamera.get();
        case PlayerControls::CarControls:
            return gm.m_CarCameraObject.get();
        case PlayerControls::Helicopter:
            return gm.m_HelicopterCamera ? gm.m_HelicopterCamera->gameObject() : nullptr;
        case PlayerControls::PoliceMan:
            return gm.m_OnFootCamera.get();
    }
    return nullptr;
}

// Follows the mode at the time of the call: it must run before a mode change to hide the old
// camera. OnMissionTriggered uses it to clear the view for a cutscene.
void GameManager::DisablePlayerCameras() {
    if (GameObject* cam = ModeCameraObject(*this, playerController)) cam->SetActive(false);
}

void GameManager::EnablePlayerCameras() {
    if (GameObject* cam = ModeCameraObject(*this, playerController)) cam->SetActive(true);
}

// A mode that is entered must not leave another mode's camera rendering (a phone swap goes from any
// mode to any other).
void GameManager::DeactivateCamerasExcept(PlayerControls mode) {
    // Entering a car, for example, switches off the bike, helicopter and on-foot cameras and
    // leaves the car's own as it is. The new camera still has to be switched on elsewhere.
    for (PlayerControls other : {PlayerControls::BikeControls, PlayerControls::CarControls,
                                 PlayerControls::Helicopter, PlayerControls::PoliceMan}) {
        if (other == mode) continue;
        if (GameObject* cam = ModeCameraObject(*this, other)) cam->SetActive(false);
    }
}

void GameManager::DisablePlayerMaps() {
    // Falls back to the stored vehicle because, on the way out of a car, the current one has
    // already been cleared when this runs.
    VehiclePlayer* v = CurrentVehiclePlayer ? CurrentVehiclePlayer.get() : StoredVehicle();
    if (v) SetEnabled(v->m_HudNavController.get(), false);
}

// Points the minimap, HUD navigation, traffic and pedestrian spawner at whoever the player now is.
// It reads both playerController and vehicleGUID, so a transition must set the two before calling
// it.
void GameManager::EnablePlayerMaps() {
    VehiclePlayer* stored = StoredVehicle();
    if (stored) SetEnabled(stored->m_HudNavController.get(), true);

    GameObject* mapTarget = nullptr;
    engine::Component* navCamera = nullptr;
    engine::Transform* navPlayer = nullptr;
    engine::Transform* centre = nullptr;
    switch (playerController) {
        case PlayerControls::BikeControls:
            mapTarget = stored ? stored->gameObject() : nullptr;
            navCamera = bikeCameraComponent.get();
            navPlayer = stored ? stored->transform() : nullptr;
            centre = m_BikeCamera ? m_BikeCamera->transform() : nullptr;
            DesignEvent::Send("GamePlayScene:Bike:1:Enter");
            break;
        // No analytics event is sent for a car here; OnPlayerEnterInCar reports that itself.
        case PlayerControls::CarControls:
            mapTarget = stored ? stored->gameObject() : nullptr;
            navCamera = m_CarCamera ? m_CarCamera->GetCamera() : nullptr;
            navPlayer = stored ? stored->transform() : nullptr;
            centre = m_CarCameraObject ? m_CarCameraObject->transform() : nullptr;
            break;
        case PlayerControls::Helicopter:
            mapTarget = stored ? stored->gameObject() : nullptr;
            navCamera = helicopterCamera.get();
            navPlayer = stored ? stored->transform() : nullptr;
            centre = m_HelicopterCamera ? m_HelicopterCamera->transform() : nullptr;
            DesignEvent::Send("GamePlayScene:Helicopter:1:Enter");
            break;
        case PlayerControls::PoliceMan:
            // On foot the officer takes the vehicle's place as map target and navigation player.
            SetEnabled(m_PoliceManHudNavController.get(), true);
            mapTarget = m_ThirdPersonCharacter.get();
            navCamera = policeManCamera.get();
            navPlayer = m_ThirdPersonCharacter ? m_ThirdPersonCharacter->transform() : nullptr;
            centre = m_OnFootCamera ? m_OnFootCamera->transform() : nullptr;
            break;
    }
    // The values may still be null at this point, when a vehicle or camera is missing, and are
    // passed on as they are.
    if (m_Minimap) m_Minimap->SetTarget(mapTarget);
    if (m_HudNavigation) {
        m_HudNavigation->SetPlayerCamera(navCamera);
        m_HudNavigation->SetPlayerTransform(navPlayer);
    }
    if (m_TrafficController) m_TrafficController->SetCenterPoint(centre);
    // Pedestrians spawn round the live camera.
    if (m_aIPeopleSpawner && centre) {
        // Parented first and zeroed after, so the spawner sits exactly on the camera and travels
        // with it. In the other order it would not end up at the camera's position.
        m_aIPeopleSpawner->transform()->SetParent(centre);
        m_aIPeopleSpawner->transform()->set_localPosition(Vector3::zero());
    }
    if (m_Minimap) m_Minimap->Show(true, false);
}

// Shared by the three ways into a vehicle: the city's cars and people are switched on, while the
// officer and his camera disappear.
void GameManager::SetCommonControls() {
    SetActive(m_aICars, true);
    SetActive(m_aIPeople, true);
    SetActive(m_OnFootCamera, false);
    SetActive(m_ThirdPersonCharacter, false);
}

void GameManager::EnableSelections() {
    // Markers destroyed since Awake leave an empty reference, which is skipped.
    for (auto& marker : allSelectableVehicles)
        if (marker) marker->gameObject()->SetActive(true);
}

void GameManager::SetOutOfVehiclePosition() {
    // Puts the officer at the vehicle's exit point and lets go of the vehicle. Leaving a car runs
    // this twice: StartExitingCar finds the current vehicle and clears it, then StartThirdPerson
    // arrives with none and takes the exit point from the stored one. The officer is thus placed
    // again wherever that point is by then.
    VehiclePlayer* current = CurrentVehiclePlayer.get();
    engine::Transform* door = nullptr;
    if (current) {
        SetEnabled(current->m_HudNavController.get(), false);
        SetEnabled(current->GetComponent<HelicopterController>(), false);
        current->set_enabled(false);
        door = current->m_OutDoorPosition.get();
        current->ShowParkingVFX();
    } else if (VehiclePlayer* stored = StoredVehicle()) {
        SetEnabled(stored->m_HudNavController.get(), false);
        door = stored->m_OutDoorPosition.get();
        stored->ShowParkingVFX();
    }
    Vector3 position = door ? door->position() : Vector3::zero();
    Vector3 direction = Vector3::zero();
    if (door) {
        // Flattened so the officer stands upright even if the vehicle is tilted. A door facing
        // (0.6, 0.8, 0) becomes (0.6, 0, 0) and then (1, 0, 0). One facing straight up has no
        // horizontal part left, and identity rotation is used.
        direction = door->forward();
        direction.y = 0.0f;
        direction = direction.magnitude() > 0.00001f ? direction.normalized() : Vector3::zero();
    }
    if (m_ThirdPersonCharacter) {
        engine::Transform* officer = m_ThirdPersonCharacter->transform();
        officer->set_position(position);
        officer->set_rotation(direction == Vector3::zero() ? Quaternion::identity()
                                                           : Quaternion::LookRotation(direction, Vector3::up()));
    }
    // Still the mode being left, since callers change playerController only after this method.
    switch (playerController) {
        case PlayerControls::CarControls:
            SetEnabled(m_CarController.get(), false);
            break;
        case PlayerControls::BikeControls:
            SetEnabled(bikeControl.get(), false);
            DesignEvent::Send("GamePlayScene:Bike:1:Exit");
            break;
        case PlayerControls::Helicopter:
            if (current) {
                current->set_enabled(false);
                if (auto* heli = current->GetComponent<HelicopterController>()) {
                    // Returns the helicopter to its outside view, so the next flight does not
                    // begin in the cockpit.
                    SetActive(heli->InsideCameraView, false);
                    SetActive(heli->MainCameraView, true);
                }
                SetActive(current->EnterTimeline, true);
            }
            SetEnabled(m_helicopterController.get(), false);
            DesignEvent::Send("GamePlayScene:Helicopter:1:Exit");
            break;
        case PlayerControls::PoliceMan:
            // Returning here skips the two lines below: in walking mode there is no vehicle to let
            // go of.
            return;
    }
    // From here on only StoredVehicle can reach the vehicle that was left.
    CurrentVehiclePlayer.reset();
    IsInsideVehicle = false;
}

// ---------------------------------------------------------------- transitions

// An entry whose GUID names no registered vehicle changes nothing.
void GameManager::OnPlayerEnterInCar(std::string guid) {
    // First half of entering a car. It records the car and starts the walk to it, but
    // playerController keeps its old value until AfterEnterCarAnimationCompleteEvent runs.
    VehiclePlayer* vehicle = Registered(guid);
    if (!vehicle) {
        Debug::LogError("[GameManager] No registered car with GUID " + guid + "; the entry stops.");
        return;
    }
    // Runs before the GUID and the current vehicle are replaced, so it freezes what the player is
    // leaving and not the car being entered.
    DisablePlayerControls();
    vehicleGUID = guid;
    CurrentVehiclePlayer.reset(vehicle);
    vehicle->HideParkingVFX();
    // With IsFromMobile set there is no walk to the car: the player object is told at once that
    // the entry animation has ended.
    if (IsFromMobile) {
        if (Player* p = player.get()) p->EnterCarAnimationEnded();
    } else {
        SetActive(m_ThirdPersonCharacter, false);
        // A walking figure that belongs to the car takes over from the hidden officer. It gets the
        // officer's place and rotation before it is shown, so the change happens on the spot, and
        // the on-foot camera follows it.
        GameObject* walker = vehicle->WalkToCarNPC.get();
        if (walker) {
            if (m_OnFootCamera)
                if (auto* cam = m_OnFootCamera->GetComponent<platform::ThirdPersonCamera>())
                    cam->SetFollowTarget(walker->transform());
            if (m_ThirdPersonCharacter)
                walker->transform()->SetPositionAndRotation(m_ThirdPersonCharacter->transform()->position(),
                                                            m_ThirdPersonCharacter->transform()->rotation());
            walker->SetActive(true);
        }
        DesignEvent::Send("GamePlayScene:Car:" + vehicle->gameObject()->name() + ":Enter");
    }
    IsInsideVehicle = true;
    if (MissionManager* mm = MissionManager::Instance.get()) mm->UpdateGPSForCurrentMission();
}

// Only starts the timeline; AfterEnterCarAnimationCompleteEvent switches it off again.
void GameManager::PlayCarTimelineAnimation(std::string guid) {
    if (VehiclePlayer* vehicle = Registered(guid)) SetActive(vehicle->EnterTimeline, true);
}

void GameManager::AfterEnterCarAnimationCompleteEvent() {
    // Second half of entering a car. It takes no argument and finds the car through the GUID that
    // OnPlayerEnterInCar stored. The mode is set first because the camera, map and control steps
    // below all read it.
    playerController = PlayerControls::CarControls;
    VehiclePlayer* vehicle = StoredVehicle();
    CurrentVehiclePlayer.reset(vehicle);
    if (!vehicle) {
        Debug::LogError("[GameManager] The entered car " + vehicleGUID + " is not registered; car mode stops.");
        return;
    }
    SetActive(vehicle->EnterTimeline, false);
    EnablePlayerCameras();
    SetCommonControls();
    EnablePlayerMaps();
    DeactivateCamerasExcept(PlayerControls::CarControls);
    if (vehicle->VehicleSelect) vehicle->VehicleSelect->gameObject()->SetActive(false);
    // Must come before EnablePlayerControls at the end, which releases whichever car
    // m_CarController names.
    m_CarController.reset(vehicle->GetComponent<platform::CarController>());
    if (m_CarDashboardDisplay) m_CarDashboardDisplay->SetCar(m_CarController.get());
    platform::CarController::RegisterPlayerVehicle(m_CarController.get());
    SetActive(m_CarCameraObject, true);
    SetActive(m_BikeCamera, false);
    if (platform::CarCamera* cam = m_CarCamera.get()) {
        // The target is set before the view is chosen. Putting the mode at -1 makes
        // ChangeCarCameraView start from the same value at each entry, and not from the view last
        // used.
        cam->SetTarget(m_CarController.get());
        if (m_CarController) m_CarController->set_enabled(true);
        cam->cameraMode = -1;
        ChangeCarCameraView(*cam);
    } else if (m_CarController) {
        m_CarController->set_enabled(true);
    }
    if (m_CarController) m_CarController->StartEngine(true);
    vehicle->set_enabled(true);
    // Lifts the freeze that DisablePlayerControls leaves on a car the player got out of earlier;
    // without it the body would remain kinematic.
    EnablePlayerControls();
}

void GameManager::OnPlayerSitOnBike(std::string guid) {
    // Unlike a car, a bike is boarded in one go, with no animation to wait for, so the mode
    // changes within this method.
    VehiclePlayer* vehicle = Registered(guid);
    if (!vehicle) {
        Debug::LogError("[GameManager] No registered bike with GUID " + guid + "; boarding stops.");
        return;
    }
    CurrentVehiclePlayer.reset(vehicle);
    DisablePlayerControls();
    playerController = PlayerControls::BikeControls;
    // Has to be stored before EnablePlayerMaps, which finds the bike through StoredVehicle.
    vehicleGUID = vehicle->VehicleGUID;
    SetCommonControls();
    EnablePlayerMaps();
    DeactivateCamerasExcept(PlayerControls::BikeControls);
    if (vehicle->VehicleSelect) vehicle->VehicleSelect->gameObject()->SetActive(false);
    SetActive(m_CarCameraObject, false);
    if (BikeCamera* cam = bikeCamera.get()) {
        // The camera gets its target before its object is activated below, so it does not start
        // out following the previous bike.
        cam->target.reset(vehicle->transform());
        cam->BikerMan = vehicle->CameraTarget;
    }
    // Cached because EnablePlayerControls and SetOutOfVehiclePosition reach the bike through this
    // field.
    bikeControl.reset(vehicle->GetComponent<BikeControl>());
    SetEnabled(bikeControl.get(), true);
    vehicle->HideParkingVFX();
    vehicle->set_enabled(true);
    SetActive(m_BikeCamera, true);
    if (MissionManager* mm = MissionManager::Instance.get()) mm->UpdateGPSForCurrentMission();
    IsInsideVehicle = true;
}

void GameManager::OnPlayerEnterInHelicopter(std::string guid) {
    VehiclePlayer* vehicle = Registered(guid);
    if (!vehicle) {
        Debug::LogError("[GameManager] No registered helicopter with GUID " + guid + "; boarding stops.");
        return;
    }
    IsInsideVehicle = true;
    CurrentVehiclePlayer.reset(vehicle);
    // The timeline is only switched on here. Unlike the car's entry, the mode changes at once and
    // does not wait for an animation to end.
    SetActive(vehicle->EnterTimeline, true);
    vehicle->HideParkingVFX();
    DisablePlayerControls();
    // The mode and the GUID both have to be in place before EnablePlayerMaps, which picks its
    // branch by the one and finds the helicopter by the other.
    playerController = PlayerControls::Helicopter;
    vehicleGUID = guid;
    SetCommonControls();
    EnablePlayerMaps();
    DeactivateCamerasExcept(PlayerControls::Helicopter);
    SetActive(m_CarCameraObject, false);
    SetActive(m_BikeCamera, false);
    if (vehicle->VehicleSelect) vehicle->VehicleSelect->gameObject()->SetActive(false);
    auto* heli = vehicle->GetComponent<HelicopterController>();
    SetEnabled(heli, true);
    vehicle->set_enabled(true);
    if (FollowTargetCamera* cam = m_HelicopterCamera.get()) {
        // Target first, then activation, so the rig's first physics step already has a helicopter
        // to follow.
        cam->Target.reset(heli);
        cam->gameObject()->SetActive(true);
    }
    // Cleared so that the next car entry goes through the walk again.
    IsFromMobile = false;
    if (MissionManager* mm = MissionManager::Instance.get()) mm->UpdateGPSForCurrentMission();
}

void GameManager::StartExitingCar() {
    // First half of leaving a car: the car is frozen and the officer placed while the mode is
    // still CarControls. StartThirdPerson does the rest when the exit animation ends.
    VehiclePlayer* vehicle = StoredVehicle();
    if (!vehicle) {
        Debug::LogError("[GameManager] No stored car to leave (GUID " + vehicleGUID + ").");
        return;
    }
    // The dot product is the cosine of the tilt, so the limit of 0.1 lies near 84 degrees. A level
    // car gives 1, one on its side 0 and one on its roof -1; the last two count as overturned.
    const bool upright = Vector3::Dot(vehicle->transform()->up(), Vector3::up()) > 0.1f;
    if (upright) SetActive(vehicle->ExitTimeline, true);
    DesignEvent::Send("GamePlayScene:Car:" + vehicle->gameObject()->name() + ":Exit");
    // Needs the current vehicle, so it comes before SetOutOfVehiclePosition, which clears it.
    DisablePlayerControls();
    SetOutOfVehiclePosition();
    // An overturned car has no exit timeline to wait for: the officer is on foot at once, but only
    // after the car was frozen like any other that is left.
    if (!upright) {
        if (Player* p = player.get())
            p->ExitCarAnimationEnded();
        else
            StartThirdPerson();
    }
}

void GameManager::StartThirdPerson() {
    // Also reached from bike and helicopter, so it works from the stored vehicle. The steps that
    // let go of the vehicle come before the mode change and the steps that set up walking after
    // it, because both groups choose their work by playerController.
    if (VehiclePlayer* stored = StoredVehicle()) SetActive(stored->ExitTimeline, false);
    platform::CarController::DeregisterPlayerVehicle();
    DisablePlayerMaps();
    SetOutOfVehiclePosition();
    playerController = PlayerControls::PoliceMan;
    EnablePlayerMaps();
    EnablePlayerControls();
    EnableSelections();
    if (MissionManager* mm = MissionManager::Instance.get()) mm->UpdateGPSForCurrentMission();
}

void GameManager::StartPoliceMan() {
    // The car must not stay the package's player vehicle once the officer is out of it.
    platform::CarController::DeregisterPlayerVehicle();
    // Takes the player out without an exit step before it, so unlike StartThirdPerson it has to
    // freeze the vehicle itself. That must happen before SetOutOfVehiclePosition clears the
    // current vehicle.
    DisablePlayerMaps();
    DisablePlayerControls();
    SetOutOfVehiclePosition();
    playerController = PlayerControls::PoliceMan;
    EnablePlayerMaps();
    EnablePlayerControls();
    EnableSelections();
}

// Fits the mission event's signature; the mission itself plays no part in the change.
void GameManager::StartPoliceMan(MissionData*) { StartPoliceMan(); }

// ---------------------------------------------------------------- phone swaps

void GameManager::ResetVehicle(VehiclePlayer* vehicle) {
    // Moves only the transform. Speed stays with the body, so a caller that needs the vehicle at
    // rest must stop it, as the helicopter swap does.
    engine::Transform* t = vehicle->transform();
    t->set_position(vehicle->InitialPosition);
    t->set_rotation(Quaternion::Euler(vehicle->InitialRotation.x, vehicle->InitialRotation.y,
                                      vehicle->InitialRotation.z));
}

// The old vehicle goes back where it was created, parked with its entry marker.
void GameManager::PutAway(VehiclePlayer* vehicle) {
    // The object is inactive while it is moved and active again at the end, with its marker shown
    // so that it can be entered. In walking mode the vehicle is not sent back and stays where the
    // officer left it.
    vehicle->set_enabled(false);
    vehicle->gameObject()->SetActive(false);
    if (playerController == PlayerControls::BikeControls || playerController == PlayerControls::CarControls ||
        playerController == PlayerControls::Helicopter)
        ResetVehicle(vehicle);
    if (vehicle->VehicleSelect) vehicle->VehicleSelect->gameObject()->SetActive(true);
    vehicle->gameObject()->SetActive(true);
}

void GameManager::PlaceAtOfficer(VehiclePlayer* vehicle) {
    // Off during the move, like PutAway. The vehicle appears one unit above the officer, which
    // keeps it from starting inside the ground. Without the officer's controller it comes back
    // where it stood.
    vehicle->set_enabled(false);
    vehicle->gameObject()->SetActive(false);
    if (platform::HudNavigationPlayerController* officer = m_PoliceManHudNavController.get()) {
        vehicle->transform()->SetPositionAndRotation(officer->transform()->position() + Vector3::up(),
                                                     officer->transform()->rotation());
    }
    vehicle->set_enabled(true);
    vehicle->gameObject()->SetActive(true);
}

void GameManager::OnPlayerChangeWithHelicopter(std::string guid) {
    // Brings the helicopter into reach but does not board it: playerController is left alone, and
    // OnPlayerEnterInHelicopter does the boarding.
    VehiclePlayer* current = CurrentVehiclePlayer.get();
    if (!current || !m_PoliceManHudNavController) {
        Debug::LogError(
            "[GameManager] The current vehicle or the officer's HUD-navigation controller is not set; "
            "the helicopter swap stops.");
        return;
    }
    VehiclePlayer* heli = Registered(guid);
    if (!heli) {
        Debug::LogError("[GameManager] No registered helicopter with GUID " + guid + "; the swap stops.");
        return;
    }
    DisablePlayerControls();
    if (playerController == PlayerControls::CarControls || playerController == PlayerControls::BikeControls) {
        const bool isBike = playerController == PlayerControls::BikeControls;
        const std::string kind = isBike ? "Bike" : "Car";
        engine::Transform* t = current->transform();
        // Remembered for EnableRigidbodyAfterDelay, which gives this vehicle its physics back.
        oldVehicle.reset(t);
        const std::string name = current->gameObject()->name();
        Debug::Log("[Vehicle Reset] Initial " + kind + " Position: " + t->position().ToString() +
                   ", Rotation: " + t->eulerAngles().ToString() + ", name: " + name);
        const Vector3 resetEuler =
            Quaternion::Euler(current->InitialRotation.x, current->InitialRotation.y, current->InitialRotation.z)
                .eulerAngles();
        Debug::Log("[Vehicle Reset] Target Spawn Position: " + current->InitialPosition.ToString() +
                   ", Rotation: " + resetEuler.ToString() + ", name: " + name);
        if (engine::Rigidbody* body = current->GetComponent<engine::Rigidbody>()) {
            // A car is always stopped here, a bike only if its body is not kinematic already.
            // Speeds are cleared and gravity is off, so the vehicle neither drifts nor falls while
            // it is put back.
            if (!isBike || !body->isKinematic) {
                body->set_velocity(Vector3::zero());
                body->set_angularVelocity(Vector3::zero());
                body->set_isKinematic(true);
                body->set_useGravity(false);
            }
        }
        current->set_enabled(false);
        ResetVehicle(current);
        Debug::Log("[Vehicle Reset] Final " + kind + " Position After Setting: " + t->position().ToString() +
                   ", Rotation: " + t->eulerAngles().ToString() + ", name: " + name);
    }
    heli->set_enabled(false);
    heli->gameObject()->SetActive(false);
    // A player on foot gets the helicopter one unit above the officer. A player inside a vehicle
    // gets it switched on where it already is.
    if (!IsInsideVehicle) {
        engine::Transform* officer = m_PoliceManHudNavController->transform();
        heli->transform()->SetPositionAndRotation(officer->position() + Vector3::up(), officer->rotation());
    }
    heli->gameObject()->SetActive(true);
    heli->set_enabled(true);
    if (MissionManager* mm = MissionManager::Instance.get()) mm->UpdateGPSForCurrentMission();
    IsFromMobile = false;
    // Two seconds pass between putting the old vehicle back and letting physics act on it again.
    Invoke("EnableRigidbodyAfterDelay", 2.0f, [this] { EnableRigidbodyAfterDelay(); });
}

void GameManager::EnableRigidbodyAfterDelay() {
    // Does nothing if no swap has recorded a vehicle. Otherwise it reverses the freeze from
    // OnPlayerChangeWithHelicopter; the body is woken because a sleeping one would not react to
    // gravity.
    engine::Transform* t = oldVehicle.get();
    if (!t) return;
    if (engine::Rigidbody* body = t->GetComponent<engine::Rigidbody>()) {
        body->set_isKinematic(false);
        body->WakeUp();
        body->set_useGravity(true);
    }
}

void GameManager::OnPlayerChangeWithCar(std::string guid) {
    Debug::LogError(guid + "car GUID");
    VehiclePlayer* car = Registered(guid);
    if (!car) {
        Debug::LogError("[GameManager] No registered car with GUID " + guid + "; the swap stops.");
        return;
    }
    // A missing current vehicle does not stop this swap, as it does for bike and helicopter. The
    // new car is switched on where it stands and is not moved to the officer.
    if (VehiclePlayer* current = CurrentVehiclePlayer.get()) PutAway(current);
    car->gameObject()->SetActive(true);
    if (MissionManager* mm = MissionManager::Instance.get()) mm->UpdateGPSForCurrentMission();
    IsFromMobile = false;
}

void GameManager::OnPlayerChangeWithBike(std::string guid) {
    VehiclePlayer* current = CurrentVehiclePlayer.get();
    // Ends without a log entry when there is no vehicle to exchange.
    if (!current) return;
    VehiclePlayer* bike = Registered(guid);
    if (!bike) {
        Debug::LogError("[GameManager] No registered bike with GUID " + guid + "; the swap stops.");
        return;
    }
    // The bike is looked up first, so an unknown GUID returns before the old vehicle has been
    // touched.
    PutAway(current);
    // Only a player on foot gets the bike brought to him; otherwise it stays where it is.
    if (!IsInsideVehicle) PlaceAtOfficer(bike);
    if (MissionManager* mm = MissionManager::Instance.get()) mm->UpdateGPSForCurrentMission();
}

// ---------------------------------------------------------------- missions

void GameManager::OnMissionTrigger(MissionData*) { DisablePlayerControls(); }
// Ends the freeze set by OnMissionTrigger. The HUD's restart event arrives here too, so it also
// lifts the one left by MissionFailed.
void GameManager::AcceptMission() { EnablePlayerControls(); }
// Refusing gives control back just as accepting does, since the prompt froze the player before the
// choice was made.
void GameManager::RejectMission() { EnablePlayerControls(); }

void GameManager::OnMissionTriggered(MissionData* missionData) {
    DisablePlayerControls();
    // The player's camera makes way for the cutscene, and MissionComleted switches it on again. A
    // null mission counts as having no cutscene, so the camera stays on.
    if (missionData && missionData->m_IsHaveCutscene) DisablePlayerCameras();
}

void GameManager::MissionComleted() {
    // The player stays frozen at the end of a mission, but the view returns. If no cutscene had
    // hidden the camera, it is already on and nothing changes.
    DisablePlayerControls();
    EnablePlayerCameras();
}

// Control returns through AcceptMission when the HUD raises its restart event.
void GameManager::MissionFailed() { DisablePlayerControls(); }

}  // namespace game

/*
 * Gives a vehicle its identity, police lights, mission prompts and effect on pedestrians. Touching
 * a mission marker starts a timer, OnTriggerStay raises a prompt once the vehicle has stayed long
 * enough, and the player's answer comes back through the UIManager's static events to
 * HandleMissionAccepted or HandleMissionRejected. The pending mission, the popup flag and the
 * timers carry the state between these calls. Several vehicles can be listening at once, so
 * contacts and answers are acted on only by the GameManager's current vehicle.
 */
#include "gameplay/control/VehiclePlayer.h"

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "gameplay/control/BikeControl.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/HelicopterController.h"
#include "gameplay/control/PoliceLights.h"
#include "gameplay/control/VehicleSelect.h"
#include "gameplay/hud/UIManager.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/world/Pedestrian.h"
#include "gameplay/world/PedestrianSpawner.h"
#include "physics/Collider.h"
#include "packages/CarController.h"
#include "packages/HudNavigationPlayerController.h"

namespace game {

using engine::Debug;
using PedestrianSystem::Pedestrian;
using PedestrianSystem::PedestrianSpawner;

void VehiclePlayer::Reflect(engine::TypeBuilder<VehiclePlayer>& t) {
    t.Field("VehicleName", &VehiclePlayer::VehicleName)
        .Field("m_VehicleType", &VehiclePlayer::m_VehicleType)
        .Field("m_VehicleDriver", &VehiclePlayer::m_VehicleDriver)
        .Field("m_SpawningPoint", &VehiclePlayer::m_SpawningPoint)
        .Field("missionPromptDelay", &VehiclePlayer::missionPromptDelay)
        .Field("rejectCooldownDuration", &VehiclePlayer::rejectCooldownDuration)
        .Field("ExitTimeline", &VehiclePlayer::ExitTimeline)
        .Field("EnterTimeline", &VehiclePlayer::EnterTimeline)
        .Field("WalkToCarNPC", &VehiclePlayer::WalkToCarNPC)
        .Field("m_HudNavController", &VehiclePlayer::m_HudNavController)
        .Field("VehicleSelect", &VehiclePlayer::VehicleSelect)
        .Field("m_OutDoorPosition", &VehiclePlayer::m_OutDoorPosition)
        .Field("CameraTarget", &VehiclePlayer::CameraTarget)
        .Field("ParkingVfx", &VehiclePlayer::ParkingVfx)
        .Method("ShowParkingVFX", &VehiclePlayer::ShowParkingVFX)
        .Method("HideParkingVFX", &VehiclePlayer::HideParkingVFX)
        .Method("PoliceLightSwitch", &VehiclePlayer::PoliceLightSwitch)
        .Method("ClearPendingMission", &VehiclePlayer::ClearPendingMission);
}
ENGINE_REGISTER_COMPONENT(VehiclePlayer);

// These events belong to the class and not to one vehicle, so destroying a vehicle does not empty
// them.
static engine::StaticReset g_resetVehiclePlayer([] {
    VehiclePlayer::Instance.reset();
    VehiclePlayer::OnTriggerMission.Clear();
    VehiclePlayer::OnTriggerPoliceManMission.Clear();
    VehiclePlayer::PedestrianKilled.Clear();
    VehiclePlayer::OnMissionPrompt.Clear();
    VehiclePlayer::OnPoliceMissionPrompt.Clear();
});

void VehiclePlayer::Awake() {
    // With several vehicles, Instance is the one that woke last, which need not be the one being
    // driven; IsCurrentVehicle answers that.
    Instance.reset(this);
    policeLights.reset(GetComponent<PoliceLights>());
    policeLightsOn = false;
    // A parked police vehicle must stay dark, and the first switch must turn the lights on.
    if (policeLights) policeLights->activeLight = policeLightsOn;
    // Drawn here and not in Start, because VehicleManager reads it in its own Start and leaves out
    // vehicles without one.
    VehicleGUID = engine::Guid::NewGuid();
    InitialPosition = transform()->position();
    InitialRotation = transform()->eulerAngles();
    Debug::Log("[VehiclePlayer] " + VehicleName + " assigned GUID: " + VehicleGUID);
}

void VehiclePlayer::Start() {
    Debug::Log("[VehiclePlayer] m_VehicleDriver set active.");
    // The events are static, so each subscribed vehicle hears every answer; the handlers sort out
    // whose it is. Subscribing here and removing in OnDestroy keeps a vehicle subscribed while it
    // is disabled.
    UIManager::OnPlayerSelectMission.Add(this, &VehiclePlayer::HandleMissionAccepted);
    Debug::Log("[VehiclePlayer] Subscribed to UIManager.OnPlayerSelectMission");
    UIManager::OnPlayerRejectMission.Add(this, &VehiclePlayer::HandleMissionRejected);
    Debug::Log("[VehiclePlayer] Subscribed to UIManager.OnPlayerRejectMission");
}

void VehiclePlayer::OnEnable() {
    Debug::Log("[VehiclePlayer] OnEnable called for " + gameObject()->name());
    if (m_VehicleDriver) m_VehicleDriver->SetActive(true);
}

void VehiclePlayer::OnDisable() {
    Debug::Log("[VehiclePlayer] OnDisable called for " + gameObject()->name());
    if (m_VehicleDriver) m_VehicleDriver->SetActive(false);
    Debug::Log("[VehiclePlayer] m_VehicleDriver set inactive.");
    // The flag and the component go off together; otherwise the next PoliceLightSwitch would start
    // from the wrong state and its first press would seem to do nothing.
    policeLightsOn = false;
    if (policeLights) {
        policeLights->activeLight = false;
        Debug::Log("[VehiclePlayer] Police lights turned off.");
    }
}

void VehiclePlayer::Update() {
    // The driver is brought back in the next frame if something else hides it while the vehicle is
    // enabled.
    if (m_VehicleDriver && !m_VehicleDriver->activeInHierarchy()) m_VehicleDriver->SetActive(true);
    if (rejectCooldownTimer > 0.0f) rejectCooldownTimer -= engine::Time::deltaTime;
}

void VehiclePlayer::OnDestroy() {
    // The static events outlive the vehicle, so a handler left behind would refer to a destroyed
    // object.
    UIManager::OnPlayerSelectMission.Remove(this, &VehiclePlayer::HandleMissionAccepted);
    Debug::Log("[VehiclePlayer] Unsubscribed from UIManager.OnPlayerSelectMission");
    UIManager::OnPlayerRejectMission.Remove(this, &VehiclePlayer::HandleMissionRejected);
    Debug::Log("[VehiclePlayer] Unsubscribed from UIManager.OnPlayerRejectMission");
}

bool VehiclePlayer::IsCurrentVehicle() const {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->CurrentVehiclePlayer.get() == this;
}

void VehiclePlayer::ShowParkingVFX() {
    if (ParkingVfx) ParkingVfx->SetActive(true);
}

void VehiclePlayer::HideParkingVFX() {
    if (ParkingVfx) ParkingVfx->SetActive(false);
}

void VehiclePlayer::PoliceLightSwitch() {
    if (!policeLights) return;
    // Awake and OnDisable leave the flag false, so the first call after either turns the lights
    // on.
    policeLightsOn = !policeLightsOn;
    policeLights->activeLight = policeLightsOn;
}

void VehiclePlayer::ClearPendingMission() {
    pendingMissionData.reset();
    pendingMissionObject.reset();
}

void VehiclePlayer::OnTriggerEnter(engine::Collider* other) {
    if (!IsCurrentVehicle()) return;
    if (other->CompareTag("MissionTarget")) {
        // The target is switched off before the mission completes, so whatever completion sets off
        // already finds it inactive.
        other->gameObject()->SetActive(false);
        if (MissionManager* mm = MissionManager::Instance.get())
            mm->MissionComplete();
        else
            Debug::LogError("[VehiclePlayer] No MissionManager in the scene; mission target " +
                            other->gameObject()->Path() + " completes nothing.");
    }
    if (other->CompareTag("Pedestrian")) StopPedestrians(other->GetComponent<Pedestrian>());
    if (other->CompareTag("Mission")) {
        // Entering only arms the timer and notes the marker; the prompt itself comes from
        // OnTriggerStay. If two markers overlap, the one entered last counts.
        triggerStayTimer = 0.0f;
        currentMissionCollider.reset(other);
        currentIsPolice = false;
    } else if (other->CompareTag("PoliceManMission")) {
        triggerStayTimer = 0.0f;
        currentMissionCollider.reset(other);
        currentIsPolice = true;
    }
}

void VehiclePlayer::OnTriggerStay(engine::Collider* other) {
    if (!IsCurrentVehicle()) return;
    // Waiting stops during the cooldown after a rejection, while a popup is open and while a
    // mission is pending, so the timer does not grow in the meantime.
    if (rejectCooldownTimer > 0.0f || missionPopupActive || pendingMissionData) return;
    if (currentMissionCollider.get() != other) return;
    HasTriggredNewMission = true;
    // Adds up the time in contact: with a delay of 2 s and steps of 0.02 s, the prompt comes after
    // about 100 calls.
    triggerStayTimer += engine::Time::deltaTime;
    if (triggerStayTimer < missionPromptDelay) return;
    // The pending mission and the popup flag are set before the event is raised, so a handler that
    // looks at this vehicle finds them filled in.
    pendingMissionData.reset(other->GetComponent<MissionData>());
    pendingMissionObject.reset(other->gameObject());
    missionPopupActive = true;
    if (currentIsPolice)
        OnPoliceMissionPrompt.Invoke(pendingMissionData.get());
    else
        OnMissionPrompt.Invoke(pendingMissionData.get());
    // Puts the next prompt out of reach until the timer is reset: with a delay of 2 s it would
    // take about 1001 s of further contact. Entering a marker, leaving the current one or
    // rejecting sets it back to 0.
    triggerStayTimer = -999.0f;
}

void VehiclePlayer::OnTriggerExit(engine::Collider* other) {
    // There is no check for the current vehicle here, so a pedestrian stopped by this vehicle can
    // walk on even if the player has got out since.
    if (other->CompareTag("Pedestrian")) {
        if (Pedestrian* p = other->GetComponent<Pedestrian>())
            p->StartMovement();
        else
            Debug::LogError("[VehiclePlayer] " + other->gameObject()->Path() +
                            " is tagged Pedestrian but has no Pedestrian.");
    }
    // Leaving a marker other than the noted one must not disturb the wait at the noted one.
    if (currentMissionCollider.get() == other) {
        triggerStayTimer = 0.0f;
        currentMissionCollider.reset();
        HasTriggredNewMission = false;
    }
}

// The marker is hidden first, so it cannot prompt again, and the pending references are dropped
// last, because the event and the GPS setup still need them.
void VehiclePlayer::HandleMissionAccepted() {
    if (!IsCurrentVehicle() || !pendingMissionData) return;
    missionPopupActive = false;
    if (pendingMissionObject) pendingMissionObject->SetActive(false);
    TriggerMissionEvent(pendingMissionData.get(), pendingMissionObject.get());
    // A handler may have cleared the prompt meanwhile.
    if (MissionData* accepted = pendingMissionData.get()) accepted->SetupGpsIfNeeded();
    HasTriggredNewMission = false;
    pendingMissionData.reset();
    pendingMissionObject.reset();
    currentMissionCollider.reset();
}

// The marker stays noted, so a vehicle that does not move away is asked again. With a cooldown of
// 5 s and a delay of 2 s, that happens about 7 s after the rejection.
void VehiclePlayer::HandleMissionRejected() {
    if (!IsCurrentVehicle()) return;
    missionPopupActive = false;
    pendingMissionData.reset();
    pendingMissionObject.reset();
    triggerStayTimer = 0.0f;
    rejectCooldownTimer = rejectCooldownDuration;
}

// The kind of mission is read from the marker object's tag and not from `currentIsPolice`; without
// an object the mission counts as an ordinary one.
void VehiclePlayer::TriggerMissionEvent(MissionData* missionData, engine::GameObject* missionObject) {
    if (missionObject && missionObject->CompareTag("PoliceManMission"))
        OnTriggerPoliceManMission.Invoke(missionData);
    else
        OnTriggerMission.Invoke(missionData);
}

void VehiclePlayer::StopPedestrians(Pedestrian* pedestrian) {
    if (!pedestrian) {
        Debug::LogError("[VehiclePlayer] A collider tagged Pedestrian has no Pedestrian.");
        return;
    }
    // Each type supplies its own measure of speed: BikeControl's `speed`, the car controller's
    // current speed, or the helicopter's `ForwardForce`. All are held against the same limit in
    // MovementAction, so a change of unit in one of them shifts when its pedestrians are run over.
    switch (m_VehicleType) {
        case VehicleType::Bike:
            if (auto* bike = GetComponent<BikeControl>())
                MovementAction(pedestrian, bike->speed);
            else
                Debug::LogError("[VehiclePlayer] " + VehicleName + " is a bike without BikeControl.");
            break;
        case VehicleType::Car:
            if (auto* car = GetComponent<platform::CarController>())
                MovementAction(pedestrian, car->currentSpeed());
            else
                Debug::LogError("[VehiclePlayer] " + VehicleName + " is a car without a car controller.");
            break;
        case VehicleType::Helicopter:
            if (auto* heli = GetComponent<HelicopterController>())
                MovementAction(pedestrian, heli->ForwardForce);
            else
                Debug::LogError("[VehiclePlayer] " + VehicleName +
                                " is a helicopter without HelicopterController.");
            break;
    }
}

void VehiclePlayer::MovementAction(Pedestrian* pedestrian, float speed) {
    // Exactly 20 still only stops the pedestrian, who walks on after OnTriggerExit; 20.5 runs him
    // over.
    if (speed > 20.0f) {
        PedestrianSpawner* spawner = PedestrianSpawner::Instance.get();
        if (spawner && spawner->pediSystemManager)
            pedestrian->DestroyPedestrian(spawner->pediSystemManager.get());
        else
            Debug::LogError(
                "[VehiclePlayer] No pedestrian spawner with a system manager; the run-over pedestrian "
                "is not removed.");
        // Raised even when no system manager was there to remove the pedestrian, so listeners
        // count the hit either way.
        PedestrianKilled.Invoke();
    } else {
        pedestrian->StopMovement();
    }
}

}  // namespace game

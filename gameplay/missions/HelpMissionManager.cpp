/*
 * Runs the pick-up of a medical box. Enabling places the box at its stored pose and starts
 * listening to the InteractionTrigger. A helicopter that enters gets the box attached and the
 * destination shown, while another player contact raises HelicopterUI. missionSet carries a
 * successful pick-up from the entry to the exit, where the trigger is switched off.
 */
#include "gameplay/missions/HelpMissionManager.h"

#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "gameplay/Show.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/InteractionTrigger.h"
#include "gameplay/missions/MissionActor.h"

namespace game {

void HelpMissionManager::Reflect(engine::TypeBuilder<HelpMissionManager>& t) {
    t.Field("m_MedicationBox", &HelpMissionManager::m_MedicationBox)
        .Field("m_PositionBox", &HelpMissionManager::m_PositionBox)
        .Field("m_Destination", &HelpMissionManager::m_Destination)
        .Field("missionSet", &HelpMissionManager::missionSet)
        .Field("medicalBoxInitialPosition", &HelpMissionManager::medicalBoxInitialPosition)
        .Field("medicalBoxInitialRotation", &HelpMissionManager::medicalBoxInitialRotation)
        .Field("CollectMedicalBoxTrigger", &HelpMissionManager::CollectMedicalBoxTrigger);
}
ENGINE_REGISTER_COMPONENT(HelpMissionManager);

// HelicopterUI is static, so without a reset its handlers could outlast the objects that added
// them.
static engine::StaticReset g_resetHelpMission([] { HelpMissionManager::HelicopterUI.Clear(); });

void HelpMissionManager::OnEnable() {
    // A start of the mission opens the pick-up again, even if the last one ended with the box aboard.
    missionSet = false;
    Show(m_PositionBox, true);
    if (m_MedicationBox) {
        m_MedicationBox->SetActive(true);
        m_MedicationBox->transform()->SetPositionAndRotation(medicalBoxInitialPosition,
                                                             medicalBoxInitialRotation);
    }
    if (InteractionTrigger* trigger = CollectMedicalBoxTrigger.get()) {
        trigger->gameObject()->SetActive(true);
        trigger->OnTriggerEnterEvent.Add(this, &HelpMissionManager::CallOnTriggerEnter);
        trigger->OnTriggerExitEvent.Add(this, &HelpMissionManager::CallOnTriggerExit);
        // Remembers the trigger that was really subscribed to, so OnDisable removes the handlers
        // from that one even if CollectMedicalBoxTrigger has been changed since.
        subscribedTo_ = CollectMedicalBoxTrigger;
    }
}

void HelpMissionManager::OnDisable() {
    if (InteractionTrigger* trigger = subscribedTo_.get()) {
        trigger->OnTriggerEnterEvent.Remove(this, &HelpMissionManager::CallOnTriggerEnter);
        trigger->OnTriggerExitEvent.Remove(this, &HelpMissionManager::CallOnTriggerExit);
    }
    subscribedTo_.reset();
}

void HelpMissionManager::CallOnTriggerEnter(engine::Collider* other) {
    // A vehicle can enter with several colliders. Once the box is taken, the later contacts do
    // nothing.
    if (missionSet || !ContactTagged(other, "Player")) return;
    Show(m_PositionBox, false);
    engine::GameObject* owner = ContactObject(other);
    // The vehicle is searched for from the contact's owner up through its parents. A tagged
    // contact without a VehiclePlayer gives null and is treated like a vehicle of the wrong type.
    vehiclePlayer.reset(owner ? owner->GetComponentInParent<VehiclePlayer>() : nullptr);
    if (vehiclePlayer && vehiclePlayer->m_VehicleType == VehicleType::Helicopter) {
        missionSet = true;
        MissionAccepted();
    } else if (!HelicopterUI.empty()) {
        HelicopterUI.Invoke();
    }
}

void HelpMissionManager::CallOnTriggerExit(engine::Collider* other) {
    if (!ContactTagged(other, "Player")) return;
    // Leaving without the box shows m_PositionBox again for the next try.
    if (!missionSet) {
        Show(m_PositionBox, true);
        return;
    }
    // The flag can fall here because the trigger that could start another pick-up is switched off
    // just below, and stays off until OnEnable.
    missionSet = false;
    Show(m_PositionBox, false);
    if (CollectMedicalBoxTrigger) CollectMedicalBoxTrigger->gameObject()->SetActive(false);
}

// Attaches the box to the vehicle and shows the destination. It does not call MissionManager,
// whose method of the same name is a separate step.
void HelpMissionManager::MissionAccepted() {
    VehiclePlayer* vehicle = vehiclePlayer.get();
    if (!vehicle || !m_MedicationBox) return;
    engine::Transform* box = m_MedicationBox->transform();
    // Attached before the scale is set, because a local scale counts relative to the parent. A
    // vehicle without an m_SpawningPoint gives the box no new position.
    box->SetParent(vehicle->transform(), true);
    if (vehicle->m_SpawningPoint)
        box->SetPositionAndRotation(vehicle->m_SpawningPoint->position(),
                                    vehicle->m_SpawningPoint->rotation());
    box->set_localScale({0.53f, 0.53f, 0.53f});
    m_MedicationBox->SetActive(true);
    Show(m_Destination, true);
}

}  // namespace game

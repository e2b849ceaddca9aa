/*
 * Shows the escorted car when the player enters this trigger and takes it away when the escort
 * ends. ResetTransform reports the result to MissionManager and then calls PutBack, while a
 * failure raised elsewhere reaches PutBack through OnMissionFailed.
 */
#include "gameplay/missions/EscortMissionManager.h"

#include "gameplay/missions/CarPhysicsMover.h"
#include "gameplay/missions/MissionActor.h"
#include "gameplay/missions/MissionManager.h"
#include "physics/Rigidbody.h"

namespace game {

void EscortMissionManager::Reflect(engine::TypeBuilder<EscortMissionManager>& t) {
    t.Field("m_AIVehicle", &EscortMissionManager::m_AIVehicle)
        .Field("m_ParentObject", &EscortMissionManager::m_ParentObject)
        .Field("m_AI_CarController", &EscortMissionManager::m_AI_CarController);
}
ENGINE_REGISTER_COMPONENT(EscortMissionManager);

void EscortMissionManager::Start() {
    if (subscribed_) return;
    MissionManager::OnMissionFailed.Add(this, &EscortMissionManager::OnMissionFailed);
    subscribed_ = true;
}

void EscortMissionManager::OnDestroy() {
    if (subscribed_) MissionManager::OnMissionFailed.Remove(this, &EscortMissionManager::OnMissionFailed);
    subscribed_ = false;
}

void EscortMissionManager::OnTriggerEnter(engine::Collider* other) {
    if (ContactTagged(other, "Player") && m_AIVehicle) m_AIVehicle->SetActive(true);
}

void EscortMissionManager::ResetTransform(bool isWin) {
    if (RunsMissionOf(gameObject())) {
        // RunsMissionOf returns true only when Instance is set, so the pointer is used here
        // without a check of its own.
        MissionManager* missions = MissionManager::Instance.get();
        if (isWin)
            missions->MissionComplete();
        else
            missions->MissionFailed();
    }
    PutBack();
}

void EscortMissionManager::PutBack() {
    if (m_AI_CarController) m_AI_CarController->ResetCar();
    if (m_AIVehicle) m_AIVehicle->SetActive(false);
    if (m_AI_CarController && m_AI_CarController->rb) m_AI_CarController->rb->set_isKinematic(true);
    if (m_ParentObject) m_ParentObject->SetActive(false);
}

void EscortMissionManager::OnMissionFailed() {
    // An inactive car means this escort is not under way, so the failure of some other mission
    // leaves it alone.
    if (m_AIVehicle && m_AIVehicle->activeSelf()) PutBack();
}

}  // namespace game

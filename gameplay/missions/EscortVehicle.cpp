/*
 * Reports a won escort to its EscortMissionManager, once for each time the car is enabled.
 */
#include "gameplay/missions/EscortVehicle.h"

#include "gameplay/missions/EscortMissionManager.h"
#include "gameplay/missions/MissionActor.h"

namespace game {

void EscortVehicle::Reflect(engine::TypeBuilder<EscortVehicle>& t) {
    t.Field("m_escortMissionManager", &EscortVehicle::m_escortMissionManager)
        .Field("achieved", &EscortVehicle::achieved);
}
ENGINE_REGISTER_COMPONENT(EscortVehicle);

void EscortVehicle::OnEnable() { achieved = false; }

void EscortVehicle::OnTriggerEnter(engine::Collider* other) {
    if (achieved || !ContactTagged(other, "Finish")) return;
    // Set before the call, so another "Finish" contact cannot report the win again until OnEnable
    // clears the flag.
    achieved = true;
    if (m_escortMissionManager) m_escortMissionManager->ResetTransform(true);
}

}  // namespace game

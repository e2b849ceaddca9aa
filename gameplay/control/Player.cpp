/*
 * Sorts the player's trigger contacts by tag and passes them on. Contact with a car, helicopter or
 * bike trigger raises the matching static event with the number of its VehicleSelect marker, a
 * pedestrian is stopped on contact and started again on leaving, and a mission target completes
 * the mission. The two vehicle helpers share `vehicleSelect`: entering sets it, and leaving reads
 * the number from it. The animation methods are registered by name and pass the end of each
 * animation on to the instance events.
 */
#include "gameplay/control/Player.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "gameplay/control/VehicleSelect.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/world/Pedestrian.h"
#include "physics/Collider.h"

namespace game {

using engine::Debug;
using PedestrianSystem::Pedestrian;

void Player::Reflect(engine::TypeBuilder<Player>& t) {
    t.Method("EnterCarAnimationEnded", &Player::EnterCarAnimationEnded)
        .Method("ExitCarAnimationEnded", &Player::ExitCarAnimationEnded);
}
ENGINE_REGISTER_COMPONENT(Player);

// The events are static, so their handlers would otherwise outlast the Player objects and scenes
// they were added for.
static engine::StaticReset g_resetPlayer([] {
    Player::OnTriggerEnterCar.Clear();
    Player::OnTriggerExitCar.Clear();
    Player::OnTriggerEnterHelicopter.Clear();
    Player::OnTriggerExitHelicopter.Clear();
    Player::OnTriggerEnterBike.Clear();
    Player::OnTriggerExitBike.Clear();
});

void Player::EnterCarAnimationEnded() { OnEnterCarAnimationEnd.InvokeBound(); }

void Player::ExitCarAnimationEnded() { OnExitCarAnimationEnd.InvokeBound(); }

// The marker is stored before the event goes out, so a handler that reads `vehicleSelect` already
// finds the new one. A tagged object without a marker leaves the earlier marker in place and
// raises nothing.
void Player::EnterVehicleTrigger(engine::Collider* other, const OnTrigger& event) {
    auto* marker = other->GetComponent<VehicleSelect>();
    if (!marker) {
        Debug::LogError("[Player] " + other->gameObject()->Path() + " is tagged " + other->tag() +
                        " but has no VehicleSelect; ignored.");
        return;
    }
    vehicleSelect.reset(marker);
    if (!event.empty()) event.Invoke(marker->m_VehicleNumber, other->gameObject());
}

// Raises nothing until some marker has been entered. After entering marker 2 and then marker 5,
// leaving the trigger of 2 sends the number 5 with the object of 2.
void Player::ExitVehicleTrigger(engine::Collider* other, const OnTrigger& event) {
    // The number is that of the marker entered last, not necessarily the one being left.
    if (vehicleSelect && !event.empty()) event.Invoke(vehicleSelect->m_VehicleNumber, other->gameObject());
}

void Player::OnTriggerEnter(engine::Collider* other) {
    if (other->CompareTag("Vehicle")) {
        EnterVehicleTrigger(other, OnTriggerEnterCar);
    } else if (other->CompareTag("Helicopter")) {
        EnterVehicleTrigger(other, OnTriggerEnterHelicopter);
    } else if (other->CompareTag("Bike")) {
        EnterVehicleTrigger(other, OnTriggerEnterBike);
    } else if (other->CompareTag("Pedestrian")) {
        if (auto* p = other->GetComponent<Pedestrian>())
            p->StopMovement();
        else
            Debug::LogError("[Player] " + other->gameObject()->Path() +
                            " is tagged Pedestrian but has no Pedestrian.");
    }
    if (other->CompareTag("MissionTarget")) {
        if (MissionManager* mm = MissionManager::Instance.get())
            mm->MissionComplete();
        else
            Debug::LogError("[Player] No MissionManager in the scene; mission target " +
                            other->gameObject()->Path() + " completes nothing.");
    }
}

void Player::OnTriggerExit(engine::Collider* other) {
    if (other->CompareTag("Vehicle")) {
        ExitVehicleTrigger(other, OnTriggerExitCar);
    } else if (other->CompareTag("Helicopter")) {
        ExitVehicleTrigger(other, OnTriggerExitHelicopter);
    } else if (other->CompareTag("Bike")) {
        ExitVehicleTrigger(other, OnTriggerExitBike);
    } else if (other->CompareTag("Pedestrian")) {
        if (auto* p = other->GetComponent<Pedestrian>())
            p->StartMovement();
        else
            Debug::LogError("[Player] " + other->gameObject()->Path() +
                            " is tagged Pedestrian but has no Pedestrian.");
    }
}

}  // namespace game

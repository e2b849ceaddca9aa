/*
 * Collects the scene's vehicles by GUID and, when the HUD reports that the player got into one,
 * makes it the GameManager's current vehicle. Start fills the map once, after the vehicles have
 * drawn their GUIDs in Awake, so a vehicle that appears later is not in it. The HUD passes only
 * the GUID, which GetVehicleByGUID turns back into a vehicle.
 */
#include "gameplay/control/VehicleManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/hud/UIManager.h"

namespace game {

using engine::Debug;

void VehicleManager::Reflect(engine::TypeBuilder<VehicleManager>&) {}
ENGINE_REGISTER_COMPONENT(VehicleManager);

static engine::StaticReset g_resetVehicleManager([] { VehicleManager::Instance.reset(); });

void VehicleManager::Awake() { Instance.reset(this); }

void VehicleManager::Start() {
    for (VehiclePlayer* v : engine::FindObjectsOfType<VehiclePlayer>(true)) {
        // A vehicle that was never active has drawn no GUID; it cannot be looked up, so it stays out.
        if (v->VehicleGUID.empty()) {
            Debug::LogWarning("[VehicleManager] Skipped " + v->VehicleName +
                              ": it has no GUID (never active)");
            continue;
        }
        // The first vehicle registered under a GUID keeps it.
        if (vehicleMap.count(v->VehicleGUID)) continue;
        vehicleMap[v->VehicleGUID].reset(v);
        Debug::Log("[VehicleManager] Registered " + v->VehicleName + " with GUID " + v->VehicleGUID);
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->uIManager) {
        Debug::LogError(
            "[VehicleManager] No GameManager with a UIManager; car entries will not be registered.");
        return;
    }
    // The HUD is remembered so that OnDestroy removes the handler from the very object it was
    // added to, even if the GameManager has gone or holds another by then.
    subscribedHud_ = gm->uIManager;
    subscribedHud_->OnPlayerEnterInCar.Add(this, &VehicleManager::OnPlayerEnterInCar);
}

void VehicleManager::OnDestroy() {
    if (subscribedHud_) subscribedHud_->OnPlayerEnterInCar.Remove(this, &VehicleManager::OnPlayerEnterInCar);
    subscribedHud_.reset();
}

VehiclePlayer* VehicleManager::GetVehicleByGUID(const std::string& guid) const {
    if (guid.empty()) return nullptr;
    auto it = vehicleMap.find(guid);
    // The lookup uses find because operator[] would add an empty entry for an unknown GUID.
    return it == vehicleMap.end() ? nullptr : it->second.get();
}

void VehicleManager::OnPlayerEnterInCar(std::string vehicleGuid) {
    VehiclePlayer* v = GetVehicleByGUID(vehicleGuid);
    GameManager* gm = GameManager::instance.get();
    if (!v || !gm) {
        Debug::LogWarning("[VehicleManager] No vehicle found with GUID: " + vehicleGuid);
        return;
    }
    gm->CurrentVehiclePlayer.reset(v);
    Debug::Log("[VehicleManager] Player entered " + v->VehicleName + " (" + v->VehicleGUID + ")");
}

}  // namespace game

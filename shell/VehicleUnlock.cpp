/*
 * Marks a vehicle name as unlocked through DataManager, either on Awake when the default flag is
 * set or when SetUnlocked is called. The state lives in DataManager under the name, not in the
 * component.
 */
#include "shell/VehicleUnlock.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "shell/DataManager.h"

namespace game {

void VehicleUnlock::Reflect(engine::TypeBuilder<VehicleUnlock>& t) {
    t.Field("m_IsUnlockedByDefault", &VehicleUnlock::m_IsUnlockedByDefault)
        .Field("m_VehiclePrice", &VehicleUnlock::m_VehiclePrice)
        .Field("vehicleName", &VehicleUnlock::vehicleName)
        .Method("SetUnlocked", &VehicleUnlock::SetUnlocked);
}
ENGINE_REGISTER_COMPONENT(VehicleUnlock);

// Runs for each new object, so the same name may be unlocked repeatedly.
void VehicleUnlock::Awake() {
    if (m_IsUnlockedByDefault) SetUnlocked();
}

void VehicleUnlock::SetUnlocked() {
    if (vehicleName.empty()) {
        // An empty key would unlock nothing the city knows and litter the store.
        engine::Debug::LogError("[VehicleUnlock] 'vehicleName' is empty on '" + gameObject()->Path() + "'.");
        return;
    }
    DataManager::SetVehicleUnlocked(vehicleName);
}

bool VehicleUnlock::IsUnlocked() const { return DataManager::CheckVehicleUnlocked(vehicleName); }

}  // namespace game

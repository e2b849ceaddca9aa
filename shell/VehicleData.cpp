/*
 * Describes one catalogue entry to the content loader and keeps no unlocked state of its own.
 */
#include "shell/VehicleData.h"

#include "shell/DataManager.h"

namespace game {

void VehicleData::Reflect(engine::TypeBuilder<VehicleData>& t) {
    t.Field("Name", &VehicleData::Name)
        .Field("CoinPrice", &VehicleData::CoinPrice)
        .Field("IsUnlockedByDefault", &VehicleData::IsUnlockedByDefault)
        .Field("Instance", &VehicleData::Instance)
        .Field("Speed", &VehicleData::Speed)
        .Field("Acceleration", &VehicleData::Acceleration)
        .Field("Controls", &VehicleData::Controls)
        .Field("RewardsAdToUnlock", &VehicleData::RewardsAdToUnlock);
}

// Asks DataManager on each call, so every entry with the same Name gives the same answer and a
// SetUnlocked shows at once.
bool VehicleData::IsUnlocked() const { return DataManager::CheckVehicleUnlocked(Name); }

void VehicleData::SetUnlocked() const { DataManager::SetVehicleUnlocked(Name); }

}  // namespace game

#pragma once
// One entry of the selection scene's catalogue. `Name` is the vehicle's unlock key in saved
// progress and must equal the city's VehiclePlayer.VehicleName of the same vehicle, letter for letter.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace game {

struct VehicleData {
    std::string Name;
    int CoinPrice = 0;
    bool IsUnlockedByDefault = false;
    engine::Ref<engine::GameObject> Instance;  // the display model
    float Speed = 0.0f;                        // stat bar fills, 0 to 1
    float Acceleration = 0.0f;
    float Controls = 0.0f;
    int RewardsAdToUnlock = 0;  // completed rewarded ads that unlock it

    bool IsUnlocked() const;
    void SetUnlocked() const;

    static void Reflect(engine::TypeBuilder<VehicleData>& t);
};

}  // namespace game

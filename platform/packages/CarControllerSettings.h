#pragma once
// Process-wide settings of the car-controller package: the mobile control scheme and the selected
// driving-behaviour preset. They outlive scenes (the menu selects a preset that the city scene drives with).
#include <vector>

#include "packages/DrivingBehaviourPreset.h"
#include "packages/MobileControlScheme.h"

namespace platform {

class CarControllerSettings {
public:
    static MobileControlScheme mobileControlScheme();
    static void SetMobileControlScheme(MobileControlScheme scheme);

    // Presets: 0 "Normal", 1 "Sport", 2 "Drift".
    static const std::vector<DrivingBehaviourPreset>& BehaviourPresets();
    static int behaviourPresetIndex();
    // An index outside the table is refused with an error log; the selection stays.
    static bool SetBehaviourPresetIndex(int index);
    static const DrivingBehaviourPreset& SelectedBehaviour();
};

}  // namespace platform

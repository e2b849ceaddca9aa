#pragma once
#include <string>

namespace platform {

// Handling of every car while the preset is selected: grip multipliers on the wheels' sideways friction,
// a torque multiplier and how strongly the car's velocity is pulled toward its heading.
struct DrivingBehaviourPreset {
    std::string name;
    float frontSidewaysGrip = 1.0f;
    float rearSidewaysGrip = 1.0f;
    float torqueScale = 1.0f;
    float steerHelper = 0.5f;  // 0: none, 1: velocity follows heading at once
};

}  // namespace platform

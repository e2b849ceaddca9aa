#pragma once
// The control mode of the city scene: what the player steers at this moment.
#include <cstdint>

namespace game {

enum class PlayerControls : std::int32_t { BikeControls = 0, CarControls = 1, Helicopter = 2, PoliceMan = 3 };

}  // namespace game

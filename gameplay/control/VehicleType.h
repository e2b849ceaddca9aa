#pragma once
// The kind of an enterable vehicle.
#include <cstdint>

namespace game {

enum class VehicleType : std::int32_t { Bike = 0, Car = 1, Helicopter = 2 };

}  // namespace game

#pragma once
// A passive tag on a vehicle: its category, its number and its car controller.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace platform {
class CarController;
}

namespace game {

enum class VehicleCategory : int { Car = 0, Bike = 1, Helicopter = 2 };

class VehicleIdentity final : public engine::Component {
    ENGINE_COMPONENT(VehicleIdentity)
public:
    VehicleCategory category = VehicleCategory::Car;
    int vehicleID = 0;
    engine::Ref<platform::CarController> controller;

    void Awake() override;
};

}  // namespace game

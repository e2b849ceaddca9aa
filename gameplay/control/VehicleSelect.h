#pragma once
// Marker on a vehicle's entry trigger: tells the officer on foot which vehicle he stands at.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "gameplay/control/VehicleType.h"

namespace game {

class VehicleSelect final : public engine::Component {
    ENGINE_COMPONENT(VehicleSelect)
public:
    int m_VehicleNumber = 0;
    VehicleType m_VehicleType = VehicleType::Bike;

    int VehicleNumber() const { return m_VehicleNumber; }
};

}  // namespace game

#pragma once
// A marker that unlocks a vehicle name in saved progress when its object is created.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class VehicleUnlock final : public engine::Component {
    ENGINE_COMPONENT(VehicleUnlock)
public:
    bool m_IsUnlockedByDefault = false;
    int m_VehiclePrice = 0;
    std::string vehicleName;

    void SetUnlocked();
    bool IsUnlocked() const;

    void Awake() override;
};

}  // namespace game

#pragma once
// The escorted car's finish: the first "Finish" trigger it reaches wins the escort.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class EscortMissionManager;

class EscortVehicle final : public engine::Component {
    ENGINE_COMPONENT(EscortVehicle)
public:
    engine::Ref<EscortMissionManager> m_escortMissionManager;
    bool achieved = false;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game

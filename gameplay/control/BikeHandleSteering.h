#pragma once
// Turns a handlebar model with the "Horizontal" input axis and lets it return to straight.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class BikeHandleSteering final : public engine::Component {
    ENGINE_COMPONENT(BikeHandleSteering)
public:
    engine::Ref<engine::Transform> steeringHandle;
    float turnSpeed = 100.0f;
    float returnSpeed = 5.0f;
    float maxTurnAngle = 30.0f;
    float currentSteerAngle = 0.0f;

    void Update() override;
};

}  // namespace game

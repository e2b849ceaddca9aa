#pragma once
// The helicopter's flight controller.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class HelicopterController final : public engine::Component {
    ENGINE_COMPONENT(HelicopterController)
public:
    // A tuning value, not a measured speed; the pedestrian-hit rule compares it with 20.
    float ForwardForce = 10.0f;
};

}  // namespace game

#pragma once
// The motorbike's riding model.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class BikeControl final : public engine::Component {
    ENGINE_COMPONENT(BikeControl)
public:
    // Metres per second x 2.7.
    float speed = 0.0f;
};

}  // namespace game

#pragma once
// Spins its object about its own vertical axis.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class moveObstacle final : public engine::Component {
    ENGINE_COMPONENT(moveObstacle)
public:
    float speed = 5.0f;  // degrees per second

    void Update() override;
};

}  // namespace game

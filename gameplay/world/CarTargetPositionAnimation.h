#pragma once
// Moves its object to where its target is, over 1.5 seconds, each time it is enabled.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class CarTargetPositionAnimation final : public engine::Component {
    ENGINE_COMPONENT(CarTargetPositionAnimation)
public:
    static constexpr float kDuration = 1.5f;

    engine::Ref<engine::Transform> target;

    void OnEnable() override;
};

}  // namespace game

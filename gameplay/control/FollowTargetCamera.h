#pragma once
// The helicopter's follow camera: keeps its object behind and above the flown helicopter.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class HelicopterController;

class FollowTargetCamera final : public engine::Component {
    ENGINE_COMPONENT(FollowTargetCamera)
public:
    engine::Ref<HelicopterController> Target;
    float distance = 14.0f;
    float height = 5.0f;

    void LateUpdate() override;
};

}  // namespace game

#pragma once
// The helicopter's chase-camera rig: eases toward the flown helicopter and turns with its heading; in the
// inside view it only levels the cockpit view along the heading.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class HelicopterController;

class FollowTargetCamera final : public engine::Component {
    ENGINE_COMPONENT(FollowTargetCamera)
public:
    engine::Ref<HelicopterController> Target;
    float PositionFolowForce = 5.0f;
    float RotationFolowForce = 5.0f;
    bool insideCamera = false;

    void FixedUpdate() override;
};

}  // namespace game

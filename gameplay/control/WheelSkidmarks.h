#pragma once
// One wheel's skid trail: on each physics step while the wheel slides sideways past startSlipValue it adds
// a section to the scene's Skidmarks, linked to the trail's previous one.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class WheelCollider;
}

namespace game {

class Skidmarks;

class WheelSkidmarks final : public engine::Component {
    ENGINE_COMPONENT(WheelSkidmarks)
public:
    engine::Ref<engine::GameObject> skidCaller;
    float startSlipValue = 0.4f;
    engine::Ref<game::Skidmarks> skidmarks;
    int lastSkidmark = -1;
    engine::Ref<engine::WheelCollider> wheel_col;

    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
};

}  // namespace game

#pragma once
// The motorbike's chase camera: sits behind and above its target and looks at the rider.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class BikeCamera final : public engine::Component {
    ENGINE_COMPONENT(BikeCamera)
public:
    // The bike being ridden, and the point on it the camera looks at.
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> BikerMan;
    // The leave-bike button, shown while the bike stands.
    engine::Ref<engine::GameObject> m_LeaveBikeBtn;
    float distance = 5.0f;
    float height = 2.0f;

    void LateUpdate() override;
};

}  // namespace game

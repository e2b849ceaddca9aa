#pragma once
// Turns a part of the bike (a rear suspension arm) toward a target part, with world up as up.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace game {

class RearLookAt final : public engine::Component {
    ENGINE_COMPONENT(RearLookAt)
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 position;

    void Update() override;
};

}  // namespace game

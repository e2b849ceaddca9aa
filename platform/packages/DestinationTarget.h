#pragma once
// The pathfinding package's destination component: every frame it gives the PathFollower on its object
// the position of its target as the destination.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace platform {

class DestinationTarget : public engine::Component {
    ENGINE_COMPONENT(DestinationTarget)
public:
    engine::Ref<engine::Transform> target;

    void Update() override;
};

}  // namespace platform

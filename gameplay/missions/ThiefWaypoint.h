#pragma once
// One link of a thief's waypoint chain.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class ThiefWaypoint final : public engine::Component {
    ENGINE_COMPONENT(ThiefWaypoint)
public:
    engine::Ref<ThiefWaypoint> nextWaypoint;

    // None on the last one.
    engine::Transform* GetNextWaypoint() const { return nextWaypoint ? nextWaypoint->transform() : nullptr; }
};

}  // namespace game

#pragma once
// One waypoint of a pedestrian loop, and the place where pedestrians appear.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game::PedestrianSystem {

class PedestrianSystemManager;

class Waypoint final : public engine::Component {
    ENGINE_COMPONENT(Waypoint)
public:
    static constexpr float kNoSpawnRadius = 10.0f;

    engine::Ref<PedestrianSystemManager> manager;
    engine::Ref<Waypoint> nextWaypoint;

    // A pedestrian here, heading for the next waypoint, while the limit allows and the player is far
    // enough; "FULL" otherwise.
    void Instatiate_Pedestrian();
    engine::Transform* GetNextWaypoint() const { return nextWaypoint ? nextWaypoint->transform() : nullptr; }

private:
    float GetDistance() const;
};

}  // namespace game::PedestrianSystem

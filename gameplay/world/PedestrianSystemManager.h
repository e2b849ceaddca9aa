#pragma once
// Owner of a pedestrian loop: templates, waypoints, limit and count.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game::PedestrianSystem {

class PedestrianSystemManager final : public engine::Component {
    ENGINE_COMPONENT(PedestrianSystemManager)
public:
    int maxSpawnLimit = 3;
    // Live pedestrians spawned and not yet removed.
    int curPedestiansSpawned = 0;
};

}  // namespace game::PedestrianSystem

#pragma once
// One graph of the pathfinding package: the region it covers (its forced bounds) and the record of the
// updates it has taken.
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace platform {

struct NavigationGraph {
    engine::Vector3 forcedBoundsCenter{0.0f, 0.0f, 0.0f};
    engine::Vector3 forcedBoundsSize{2000.0f, 200.0f, 2000.0f};
    int updateCount = 0;
    engine::Bounds lastUpdatedBounds;

    engine::Bounds bounds() const { return engine::Bounds(forcedBoundsCenter, forcedBoundsSize); }
};

}  // namespace platform

#pragma once
#include "engine/math/Geometry.h"

namespace platform {

// A graph update asked of the active pathfinding set-up; the id tells which answer belongs to it.
struct GraphUpdateRequest {
    int id = 0;
    engine::Bounds bounds;
    long long requestedFrame = 0;
};

}  // namespace platform

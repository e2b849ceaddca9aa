#pragma once
#include <vector>

#include "engine/math/Vector.h"
#include "navigation/NavMeshHit.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// Corners of the straight path: the first is the start snapped to the mesh, the last is the end snapped to
// the mesh (or, for a partial path, the reachable point nearest the end).
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;

    // Keeps the capacity, so a path object reused every frame does not allocate.
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/Vector.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// Corners of the straight path: the first is the start snapped to the mesh, the last is the end snapped to
// the mesh (or, for a partial path, the reachable point nearest the end).
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;
};

struct NavMeshHit {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    int mask = 0;  // area bit of the polygon at position
    bool hit = false;
};

}  // namespace engine

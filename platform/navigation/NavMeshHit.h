#pragma once
#include "engine/math/Vector.h"

namespace engine {

// Result of a mesh query (nearest point, ray walk, closest edge).
struct NavMeshHit {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    int mask = 0;  // area bit of the polygon at position
    bool hit = false;
};

}  // namespace engine

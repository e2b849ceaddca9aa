#pragma once
// One point of a contact between two colliders.
#include "engine/math/Vector.h"

namespace engine {

struct ContactPoint {
    Vector3 point;
    Vector3 normal;           // towards the collider receiving the callback
    float separation = 0.0f;  // negative while penetrating
};

}  // namespace engine

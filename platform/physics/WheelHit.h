#pragma once
// Where a WheelCollider touches the ground.
#include "engine/math/Vector.h"

namespace engine {

class Collider;

struct WheelHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;         // suspension force, N
    float forwardSlip = 0.0f;   // negative while driving, positive while braking
    float sidewaysSlip = 0.0f;  // positive when the contact slides towards sidewaysDir
};

}  // namespace engine

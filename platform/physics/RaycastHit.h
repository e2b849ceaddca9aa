#pragma once
// What a ray cast found.
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Rigidbody* rigidbody = nullptr;  // the hit collider's attached body, null when static
    Transform* transform = nullptr;  // the body's transform, or the collider's when static
};

}  // namespace engine

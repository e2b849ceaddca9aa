#include "physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Describe(ColliderDesc& d, const Vector3& s, bool) const {
    d.shape = ColliderShape::Capsule;
    d.center = Vector3::Scale(center, s);
    const int axis = std::clamp(direction, 0, 2);
    d.direction = axis;
    // Length follows the scale along the axis, the radius the larger of the two across it.
    const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    d.radius = std::fabs(radius) * across;
    d.height = std::fabs(height * s[axis]);
}

}  // namespace engine

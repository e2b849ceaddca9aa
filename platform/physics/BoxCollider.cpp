/*
 * Describes the box to the physics code with its centre and size scaled axis by axis.
 */
#include "physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Describe(ColliderDesc& d, const Vector3& s, bool) const {
    d.shape = ColliderShape::Box;
    d.center = Vector3::Scale(center, s);
    // A mirroring scale of -2 turns size 1 into 2, while the centre keeps its sign.
    d.size = Vector3(std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z));
}

}  // namespace engine

/*
 * Reflects a sphere's center and radius, and turns them into a shape description with the object's
 * scale applied.
 */
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
ENGINE_REGISTER_COMPONENT(SphereCollider);

// Signs are dropped for the radius only: radius 0.5 under scale (1, -3, 2) gives 1.5.
void SphereCollider::Describe(ColliderDesc& d, const Vector3& s, bool) const {
    d.shape = ColliderShape::Sphere;
    d.center = Vector3::Scale(center, s);
    // A sphere stays round: the largest scale axis wins.
    d.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace engine

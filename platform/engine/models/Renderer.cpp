/*
 * Works out where a drawn box lies in the world and whether some camera sees it. Nothing is
 * cached: bounds reads the Transform on each call, and isVisible tests that box camera by camera
 * until one accepts it.
 */
#include "engine/models/Renderer.h"

#include <cmath>

#include "engine/models/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("size", &Renderer::size)
        .Field("center", &Renderer::center)
        .Field("color", &Renderer::color)
        .Field("mesh", &Renderer::mesh);
}
ENGINE_REGISTER_COMPONENT(Renderer);

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    // Absolute values keep mirrored scales from giving negative extents: size 2 at scale -3 gives
    // a half-size of 3.
    const Vector3 half(std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                       std::fabs(size.z * scale.z) * 0.5f);
    const Quaternion q = t->rotation();
    const Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
    // Half-extent of the turned box along each world axis.
    const Vector3 ext(std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
                      std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
                      std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z);
    // Half-extents are doubled into a full size: a unit cube turned 45 degrees about y spans about
    // 1.41 in x and z.
    return Bounds(t->TransformPoint(center), ext * 2.0f);
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled() || IsDestroyRequested()) return false;
    const Bounds b = bounds();
    for (const Camera* c : Camera::allCameras())
        if (c->InFrustum(b)) return true;
    return false;
}

}  // namespace engine

/*
 * Keeps a shared list of enabled cameras and does the perspective arithmetic for one camera.
 * OnEnable and OnDisable maintain the list, which allCameras filters and main searches by tag. The
 * point conversions go through viewport space, with screen pixels as a scaling on top, and keep z
 * as depth along the forward axis. The frustum planes come from the same field of view and aspect,
 * so visibility tests agree with the mapping.
 */
#include "engine/models/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Enabled cameras in the order they were enabled; handles read as none once destroyed.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
const StaticReset g_reset([] { Enabled().clear(); });

}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth);
}
ENGINE_REGISTER_COMPONENT(Camera);

void Camera::OnEnable() {
    auto& list = Enabled();
    // Drops destroyed cameras and any earlier entry of this one, so a camera is listed once and
    // enabling it again moves it to the end, which affects which one main() finds first.
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
    list.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    // Being listed is not enough: a camera may be waiting for destruction or no longer active, so
    // its state is checked at each call. The result holds plain pointers and should not be kept
    // across frames.
    for (const Ref<Camera>& r : Enabled())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled() && !c->IsDestroyRequested()) out.push_back(c);
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

void Camera::set_aspect(float a) {
    aspect_ = a;
    aspectSet_ = true;
}

// Brings the point into camera space, without the transform's scale, then divides by the half-size
// of the view at that depth. With a 90 degree field of view and aspect 1, local (5, 0, 10) gives
// ndcX 0.5 and so viewport x 0.75.
Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Transform* t = transform();
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (position - t->position());
    const float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Perspective divide by the depth; points behind the camera come out mirrored, as projection gives.
    const float ndcX = local.x / (local.z * tanHalf * aspect());
    const float ndcY = local.y / (local.z * tanHalf);
    return Vector3(ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, local.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    const Vector3 v = WorldToViewportPoint(position);
    return Vector3(v.x * static_cast<float>(Screen::width), v.y * static_cast<float>(Screen::height), v.z);
}

// The inverse of WorldToViewportPoint: x 0.75 at z 10 with the same settings gives local x 5
// again. z must be the wanted depth; at 0 every x and y yields the camera's own position.
Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    const float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 local((position.x * 2.0f - 1.0f) * position.z * tanHalf * aspect(),
                        (position.y * 2.0f - 1.0f) * position.z * tanHalf, position.z);
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    // A screen without size counts as one pixel, which avoids dividing by zero.
    const float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
    const float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
    return Vector3(position.x / w, position.y / h, position.z);
}

// The ray starts on the near plane, not at the camera, and points away from the camera position.
// This needs a non-zero nearClipPlane, since otherwise both points coincide and leave no
// direction.
Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3(position.x, position.y, nearClipPlane));
    const Vector3 origin = transform()->position();
    return Ray(onNear, onNear - origin);
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
    const Transform* t = transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    const Vector3 f = q * Vector3::forward(), r = q * Vector3::right(), u = q * Vector3::up();
    // Half the view's height at distance 1; tanH is the same for its width. At 90 degrees and
    // aspect 1 both are 1, and the left plane's normal is r + f, halfway between right and
    // forward.
    const float tanV = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float tanH = tanV * aspect();
    // Side planes pass through the camera position; their inward normals lean towards the forward axis.
    return {Plane(r + f * tanH, p),  // left: points to the right of the left edge
            Plane(-r + f * tanH, p),         Plane(u + f * tanV, p),         Plane(-u + f * tanV, p),
            Plane(f, p + f * nearClipPlane), Plane(-f, p + f * farClipPlane)};
}

bool Camera::InFrustum(const Bounds& b) const {
    for (const Plane& pl : FrustumPlanes()) {
        // The box corner furthest along the inward normal: if even it is outside, the whole box is.
        const Vector3 n = pl.normal;
        const Vector3 far(b.center.x + (n.x >= 0.0f ? b.extents.x : -b.extents.x),
                          b.center.y + (n.y >= 0.0f ? b.extents.y : -b.extents.y),
                          b.center.z + (n.z >= 0.0f ? b.extents.z : -b.extents.z));
        // One plane with the whole box behind it is enough to reject. A box that is outside but
        // crosses the planes near a corner passes each test and counts as visible.
        if (pl.GetDistanceToPoint(far) < 0.0f) return false;
    }
    return true;
}

}  // namespace engine

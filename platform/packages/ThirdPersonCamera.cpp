/*
 * Keeps an orbit rotation of its own, apart from the transform's, and late in the frame derives
 * the camera position from it and the target. RotateTowards changes only that rotation; it shows
 * once LateUpdate next runs with a target. Awake and RotateTowards both clamp the pitch and drop
 * the roll.
 */
#include "packages/ThirdPersonCamera.h"

#include "engine/math/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace platform {

using engine::Quaternion;
using engine::Vector3;

void ThirdPersonCamera::Reflect(engine::TypeBuilder<ThirdPersonCamera>& t) {
    t.Field("followTarget", &ThirdPersonCamera::followTarget)
        .Field("distance", &ThirdPersonCamera::distance)
        .Field("height", &ThirdPersonCamera::height)
        .Field("minPitch", &ThirdPersonCamera::minPitch)
        .Field("maxPitch", &ThirdPersonCamera::maxPitch)
        .Field("followSharpness", &ThirdPersonCamera::followSharpness);
}
ENGINE_REGISTER_COMPONENT(ThirdPersonCamera);

namespace {
// Signed pitch in -180..180 from an Euler x angle in 0..360.
float SignedAngle(float a) { return a > 180.0f ? a - 360.0f : a; }
}  // namespace

void ThirdPersonCamera::SetFollowTarget(engine::Transform* target) {
    followTarget.reset(target);
    placed_ = false;  // a new target is joined at once, not flown to
}
engine::Transform* ThirdPersonCamera::GetFollowTarget() const { return followTarget.get(); }

float ThirdPersonCamera::yaw() const { return rotation_.eulerAngles().y; }
float ThirdPersonCamera::pitch() const { return SignedAngle(rotation_.eulerAngles().x); }

void ThirdPersonCamera::RotateTowards(Quaternion target, float factor) {
    Quaternion r = Quaternion::Slerp(rotation_, target, engine::Mathf::Clamp01(factor));
    // Euler x comes back in 0..360, so 350 has to become -10 before the clamp; left as it is, it
    // would be pinned to maxPitch.
    Vector3 e = r.eulerAngles();
    // Rolled rotations are levelled: the orbit has only yaw and pitch.
    rotation_ = Quaternion::Euler(engine::Mathf::Clamp(SignedAngle(e.x), minPitch, maxPitch), e.y, 0.0f);
}

void ThirdPersonCamera::Awake() {
    Vector3 e = transform()->rotation().eulerAngles();
    rotation_ = Quaternion::Euler(engine::Mathf::Clamp(SignedAngle(e.x), minPitch, maxPitch), e.y, 0.0f);
}

void ThirdPersonCamera::LateUpdate() {
    engine::Transform* target = followTarget.get();
    if (!target) return;
    Vector3 pivot = target->position() + Vector3(0.0f, height, 0.0f);
    // The offset points backwards along the view: with yaw and pitch 0 and a distance of 4, the
    // camera sits 4 units behind the pivot on z.
    Vector3 wanted = pivot + rotation_ * Vector3(0.0f, 0.0f, -distance);
    Vector3 pos = wanted;
    if (placed_ && followSharpness > 0.0f) {
        // The share of the gap closed follows elapsed time, not the number of frames: sharpness 12
        // over 1/60 s gives 1 - e^-0.2, about 0.18.
        float k = 1.0f - engine::Mathf::Exp(-followSharpness * engine::Time::deltaTime);
        pos = Vector3::Lerp(transform()->position(), wanted, k);
    }
    // Only the position is smoothed; the rotation applies in full at once.
    transform()->SetPositionAndRotation(pos, rotation_);
    placed_ = true;
}

}  // namespace platform

#pragma once
// The third-person camera package's controller: orbits a follow target at a distance and height, with a
// rotation that other code turns (the touch trackpad) and that it keeps while orbiting.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Transform;
}

namespace platform {

class ThirdPersonCamera : public engine::Component {
    ENGINE_COMPONENT(ThirdPersonCamera)
public:
    engine::Ref<engine::Transform> followTarget;
    float distance = 4.0f;
    float height = 1.6f;
    float minPitch = -30.0f;
    float maxPitch = 70.0f;
    float followSharpness = 12.0f;  // per second; 0 snaps to the target

    void SetFollowTarget(engine::Transform* target);
    engine::Transform* GetFollowTarget() const;

    engine::Quaternion rotation() const { return rotation_; }
    float yaw() const;
    float pitch() const;
    // Takes the spherical interpolation from the current rotation toward `target` by `factor` (0..1) as
    // the camera's own; the pitch is kept inside minPitch..maxPitch.
    void RotateTowards(engine::Quaternion target, float factor);

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Quaternion rotation_ = engine::Quaternion::identity();
    bool placed_ = false;
};

}  // namespace platform

#pragma once
// The third-person package's character controller: walks and runs the character on foot under the
// "Horizontal" and "Vertical" axes, relative to the camera's heading, keeps it on the ground below,
// slides it along whatever blocks the way and drives its animator ("Forward" 0..1: walk up to 0.5,
// run above).
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace platform {

class ThirdPersonCharacter : public engine::Component {
    ENGINE_COMPONENT(ThirdPersonCharacter)
public:
    // The camera whose heading the axes are read against; world axes while none is set.
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Animator> animator;
    float walkSpeed = 2.0f;     // m/s at full stick while walking
    float runSpeed = 5.5f;      // m/s at full stick while running
    std::string runKey = "shift";
    bool alwaysRun = false;
    float turnSpeed = 720.0f;   // degrees per second toward the way walked
    float radius = 0.4f;        // kept between the character and an obstacle
    float stepHeight = 0.45f;   // highest ground step climbed without stopping
    int obstacleMask = ~(1 << 2);

    // Metres per second of the last frame's move, over the ground.
    float currentSpeed() const { return speed_; }

    void Update() override;
    void OnDisable() override;

private:
    float speed_ = 0.0f;
};

}  // namespace platform

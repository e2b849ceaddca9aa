#pragma once
// Turns a one-finger drag that starts inside a screen rectangle into camera yaw and pitch, for the
// on-foot camera or the bike camera.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/UI.h"

namespace platform {
class ThirdPersonCamera;
}

namespace game {

class BikeCamera;

class TrackpadCamera final : public engine::Component {
    ENGINE_COMPONENT(TrackpadCamera)
public:
    engine::Ref<platform::ThirdPersonCamera> cameraController;
    engine::Ref<BikeCamera> bikeCameraController;
    engine::Ref<engine::RectTransform> trackpadArea;
    float rotationSpeed = 0.2f;
    bool invertY = true;
    float minPitch = -30.0f;
    float maxPitch = 60.0f;
    float smoothSpeed = 0.2f;
    int activeFingerId = -1;
    engine::Vector2 lastTouchPos;
    engine::Vector2 pendingDelta;
    bool hasPendingInput = false;
    float currentPitch = 0.0f;
    float currentYaw = 0.0f;

    // a modulo 360 with its sign kept, minus 360 above 180.
    static float Normalise(float a);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace game

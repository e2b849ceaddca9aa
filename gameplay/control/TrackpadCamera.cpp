/*
 * Update collects the drag of one finger and LateUpdate turns it into yaw and pitch for a camera.
 * Start takes the first angles from the camera itself, so the view does not jump when control
 * begins. The two frame steps meet in `pendingDelta` and `hasPendingInput`: Update fills them, and
 * LateUpdate uses the movement once and clears the flag.
 */
#include "gameplay/control/TrackpadCamera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Input.h"
#include "gameplay/control/BikeCamera.h"
#include "packages/ThirdPersonCamera.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;

void TrackpadCamera::Reflect(engine::TypeBuilder<TrackpadCamera>& t) {
    t.Field("cameraController", &TrackpadCamera::cameraController)
        .Field("bikeCameraController", &TrackpadCamera::bikeCameraController)
        .Field("trackpadArea", &TrackpadCamera::trackpadArea)
        .Field("rotationSpeed", &TrackpadCamera::rotationSpeed)
        .Field("invertY", &TrackpadCamera::invertY)
        .Field("minPitch", &TrackpadCamera::minPitch)
        .Field("maxPitch", &TrackpadCamera::maxPitch)
        .Field("smoothSpeed", &TrackpadCamera::smoothSpeed)
        .Field("activeFingerId", &TrackpadCamera::activeFingerId)
        .Field("currentPitch", &TrackpadCamera::currentPitch)
        .Field("currentYaw", &TrackpadCamera::currentYaw);
}
ENGINE_REGISTER_COMPONENT(TrackpadCamera);

// Brings angles such as 350 to -10, so that they compare properly with the pitch limits.
// Unconverted, 350 would be clamped to the default maximum of 60.
float TrackpadCamera::Normalise(float a) {
    a = std::fmod(a, 360.0f);
    return a > 180.0f ? a - 360.0f : a;
}

void TrackpadCamera::Start() {
    if (BikeCamera* bike = bikeCameraController.get()) {
        const engine::Vector3 e = bike->transform()->eulerAngles();
        currentYaw = e.y;
        currentPitch = Normalise(e.x);
    } else if (platform::ThirdPersonCamera* cam = cameraController.get()) {
        currentYaw = cam->yaw();
        currentPitch = Normalise(cam->pitch());
    }
}

void TrackpadCamera::Update() {
    const engine::RectTransform* area = trackpadArea.get();
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // Only the start of a touch is tested against the area, so a drag may leave it and still
        // count. A later finger that starts inside takes over from the earlier one.
        if (t.phase == engine::TouchPhase::Began && area && area->ScreenRect().Contains(t.position)) {
            activeFingerId = t.fingerId;
            lastTouchPos = t.position;
        }
        if (t.fingerId != activeFingerId) continue;
        if (t.phase == engine::TouchPhase::Moved) {
            pendingDelta = t.position - lastTouchPos;
            // The limit is on the squared length, so movements of 0.1 or less are ignored.
            hasPendingInput = pendingDelta.sqrMagnitude() > 0.01f;
            lastTouchPos = t.position;
        } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            activeFingerId = -1;
            if (BikeCamera* bike = bikeCameraController.get()) bike->DisableManualControl();
        }
    }
}

// The bike camera is handed the trackpad's angles only while a finger drags; once the finger lifts it
// goes back to its chase view.
void TrackpadCamera::LateUpdate() {
    if (hasPendingInput) {
        const float dx = pendingDelta.x, dy = pendingDelta.y;
        currentYaw += dx * rotationSpeed;
        // With the defaults (0.2, inverted), a drag with dy = 50 lowers the pitch by 10, for
        // example from 5 to -5.
        const float pitch = invertY ? currentPitch - dy * rotationSpeed : currentPitch + dy * rotationSpeed;
        currentPitch = Mathf::Clamp(Normalise(pitch), minPitch, maxPitch);
        hasPendingInput = false;
    }
    const Quaternion r = Quaternion::Euler(currentPitch, currentYaw, 0.0f);
    if (platform::ThirdPersonCamera* cam = cameraController.get()) {
        // This runs without a drag too, so the camera goes on closing in on the last angles. At
        // 0.2 each call leaves 0.8 of the gap, about a third after five frames.
        cam->RotateTowards(Quaternion::Slerp(cam->rotation(), r, smoothSpeed), 1.0f);
    } else if (BikeCamera* bike = bikeCameraController.get()) {
        if (activeFingerId != -1) bike->SetManualRotation(currentYaw, currentPitch);
    }
}

}  // namespace game

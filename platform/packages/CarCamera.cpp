/*
 * Places its own transform around the player's car in one of several views. Update handles the
 * view key and the automatic timer, both of which go through ChangeView; LateUpdate then computes
 * the pose for the chosen view. Changing the view or the target sets a snap flag, which the next
 * LateUpdate uses up, so the chase camera jumps to its new place once instead of gliding there.
 */
#include "packages/CarCamera.h"

#include "engine/ui/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "packages/CarController.h"

namespace platform {

using engine::Quaternion;
using engine::Vector3;

void CarCamera::Reflect(engine::TypeBuilder<CarCamera>& t) {
    t.Field("playerCar", &CarCamera::playerCar)
        .Field("actualCamera", &CarCamera::actualCamera)
        .Field("useHoodCamera", &CarCamera::useHoodCamera)
        .Field("useWheelCamera", &CarCamera::useWheelCamera)
        .Field("useFixedCamera", &CarCamera::useFixedCamera)
        .Field("useCinematicCamera", &CarCamera::useCinematicCamera)
        .Field("useTopCamera", &CarCamera::useTopCamera)
        .Field("fixedCamera", &CarCamera::fixedCamera)
        .Field("cinematicCamera", &CarCamera::cinematicCamera)
        .Field("chaseDistance", &CarCamera::chaseDistance)
        .Field("chaseHeight", &CarCamera::chaseHeight)
        .Field("topHeight", &CarCamera::topHeight)
        .Field("followSharpness", &CarCamera::followSharpness)
        .Field("autoChangeInterval", &CarCamera::autoChangeInterval)
        .Field("changeViewKey", &CarCamera::changeViewKey)
        .Method("ChangeView", &CarCamera::ChangeView);
}
ENGINE_REGISTER_COMPONENT(CarCamera);

void CarCamera::SetTarget(CarController* car) {
    playerCar.reset(car);
    snapNext_ = true;
}

// Falls back to this object's own transform when no camera is assigned, so the result can be used
// either way.
engine::Component* CarCamera::GetCamera() const {
    if (engine::Component* c = actualCamera.get()) return c;
    return transform();
}

// Place reads the mounts and camera transforms without checking them again, so a view may count as
// available only if what it reads is present.
bool CarCamera::IsViewAvailable(CarCameraView v) const {
    CarController* car = playerCar.get();
    switch (v) {
        case CarCameraView::Chase:
            return true;
        case CarCameraView::Hood:
            return useHoodCamera && car && car->hoodCameraMount;
        case CarCameraView::Wheel:
            return useWheelCamera && car && car->wheelCameraMount;
        case CarCameraView::Fixed:
            return useFixedCamera && fixedCamera;
        case CarCameraView::Cinematic:
            return useCinematicCamera && cinematicCamera;
        case CarCameraView::Top:
            return useTopCamera;
    }
    // Reached only by a value outside the enum, which a cast from an integer can produce.
    return false;
}

void CarCamera::SetView(CarCameraView v) {
    view_ = v;
    snapNext_ = true;
}

// A changeView callback, when set, replaces the built-in cycling altogether; it has to pick the
// view itself.
void CarCamera::ChangeView() {
    if (changeView)
        changeView(*this);
    else
        CycleView();
}

void CarCamera::CycleView() {
    // The chase view is always available, so this ends within one round.
    for (int i = 0; i < kCarCameraViewCount; ++i) {
        // Steps to the next index and wraps to 0 after the last, passing over views that are not
        // available.
        cameraMode = cameraMode + 1 >= kCarCameraViewCount ? 0 : cameraMode + 1;
        if (cameraMode < 0) cameraMode = 0;
        const auto v = static_cast<CarCameraView>(cameraMode);
        if (IsViewAvailable(v)) {
            SetView(v);
            return;
        }
    }
}

void CarCamera::Update() {
    if (!changeViewKey.empty() && engine::Input::GetKeyDown(changeViewKey)) ChangeView();
    // An interval of zero or less turns automatic changes off. Changing the view by key does not
    // restart the timer.
    if (autoChangeInterval > 0.0f) {
        autoTimer_ += engine::Time::deltaTime;
        if (autoTimer_ >= autoChangeInterval) {
            autoTimer_ = 0.0f;
            ChangeView();
        }
    }
}

void CarCamera::LateUpdate() {
    // The flag is cleared only after Place has read it; clearing it first would lose the jump.
    Place(snapNext_);
    snapNext_ = false;
}

void CarCamera::Place(bool snap) {
    CarController* car = playerCar.get();
    if (!car) return;
    engine::Transform* ct = car->transform();
    const Vector3 carPos = ct->position();
    const Vector3 lookAt = carPos + Vector3(0.0f, 1.0f, 0.0f);
    Vector3 pos;
    Quaternion rot;
    bool smooth = false;
    // A view whose mount went away falls back to the chase view for this frame.
    CarCameraView v = IsViewAvailable(view_) ? view_ : CarCameraView::Chase;
    switch (v) {
        case CarCameraView::Hood:
        case CarCameraView::Wheel: {
            engine::Transform* mount =
                v == CarCameraView::Hood ? car->hoodCameraMount.get() : car->wheelCameraMount.get();
            pos = mount->position();
            rot = mount->rotation();
            break;
        }
        case CarCameraView::Fixed:
        case CarCameraView::Cinematic: {
            engine::Transform* from = v == CarCameraView::Fixed ? fixedCamera.get() : cinematicCamera.get();
            pos = from->position();
            rot = Quaternion::LookRotation(lookAt - pos);
            break;
        }
        case CarCameraView::Top:
            pos = carPos + Vector3(0.0f, topHeight, 0.0f);
            // Looking straight down, world up would be parallel to the view direction, so the
            // car's forward serves as the up vector and its heading points to the top of the
            // picture.
            rot = Quaternion::LookRotation(Vector3::down(), ct->forward());
            break;
        case CarCameraView::Chase: {
            Vector3 back = ct->forward();
            back.y = 0.0f;
            // Despite its name this is the car's flattened forward direction, subtracted below to
            // get behind it. A car pointing almost straight up or down has no usable heading, so
            // world forward stands in and a near-zero vector is never normalised.
            back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
            pos = carPos - back * chaseDistance + Vector3(0.0f, chaseHeight, 0.0f);
            smooth = true;
            break;
        }
    }
    engine::Transform* t = transform();
    if (smooth && !snap && followSharpness > 0.0f) {
        // Exponential easing makes the speed of approach independent of the frame rate. With
        // sharpness 5, one step of 0.02 s covers 1 - e^-0.1, about 9.5% of the gap, and two steps
        // of 0.01 s cover the same.
        const float k = 1.0f - engine::Mathf::Exp(-followSharpness * engine::Time::deltaTime);
        pos = Vector3::Lerp(t->position(), pos, k);
    }
    // Must follow the easing: aimed from the final position, the camera keeps the car centred even
    // while it lags behind.
    if (v == CarCameraView::Chase) rot = Quaternion::LookRotation(lookAt - pos);
    t->SetPositionAndRotation(pos, rot);
}

}  // namespace platform

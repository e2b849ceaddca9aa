/*
 * Button calls only set flags; Update turns them into pedal and steering values and passes them to
 * the active player vehicle. relayedTo_ remembers the car last served, so that its touch inputs
 * can be cleared when another car takes over or this component is disabled. The control scheme
 * chooses only the source of the steering; the pedals and handbrake are relayed the same way under
 * each scheme.
 */
#include "packages/TouchDrivingButtons.h"

#include "engine/ui/Input.h"
#include "engine/math/Mathf.h"
#include "packages/CarController.h"
#include "packages/CarControllerSettings.h"

namespace platform {

void TouchDrivingButtons::Reflect(engine::TypeBuilder<TouchDrivingButtons>& t) {
    t.Field("gyroSensitivity", &TouchDrivingButtons::gyroSensitivity)
        .Method("GasDown", &TouchDrivingButtons::GasDown)
        .Method("GasUp", &TouchDrivingButtons::GasUp)
        .Method("BrakeDown", &TouchDrivingButtons::BrakeDown)
        .Method("BrakeUp", &TouchDrivingButtons::BrakeUp)
        .Method("LeftDown", &TouchDrivingButtons::LeftDown)
        .Method("LeftUp", &TouchDrivingButtons::LeftUp)
        .Method("RightDown", &TouchDrivingButtons::RightDown)
        .Method("RightUp", &TouchDrivingButtons::RightUp)
        .Method("HandbrakeDown", &TouchDrivingButtons::HandbrakeDown)
        .Method("HandbrakeUp", &TouchDrivingButtons::HandbrakeUp)
        .Method("SetSteeringWheel", &TouchDrivingButtons::SetSteeringWheel);
}
ENGINE_REGISTER_COMPONENT(TouchDrivingButtons);

// The value holds until the next call or OnDisable, so the widget has to report its return to the
// centre as well.
void TouchDrivingButtons::SetSteeringWheel(float value) { wheel_ = engine::Mathf::Clamp(value, -1.0f, 1.0f); }

void TouchDrivingButtons::Update() {
    CarController* car = CarController::activePlayerVehicle();
    // A car that stopped being the player's must not keep the pedals it was last given.
    if (CarController* old = relayedTo_.get(); old && old != car) old->ClearTouchInputs();
    relayedTo_.reset(car);
    if (!car) return;
    float steer = 0.0f;
    switch (CarControllerSettings::mobileControlScheme()) {
        case MobileControlScheme::TouchScreen:
            // Holding both buttons cancels out to 0.
            steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
            break;
        case MobileControlScheme::SteeringWheel:
            steer = wheel_;
            break;
        case MobileControlScheme::Gyro:
            // With a sensitivity of 2, a tilt of 0.25 steers 0.5, and from 0.5 on the lock is
            // full.
            steer = engine::Mathf::Clamp(engine::Input::acceleration.x * gyroSensitivity, -1.0f, 1.0f);
            break;
    }
    // Zeros are sent too; that is how a released button reaches the car.
    car->SetTouchThrottle(gas_ ? 1.0f : 0.0f);
    car->SetTouchBrake(brake_ ? 1.0f : 0.0f);
    car->SetTouchSteer(steer);
    car->SetTouchHandbrake(handbrake_ ? 1.0f : 0.0f);
}

void TouchDrivingButtons::OnDisable() {
    // Buttons hidden while held must not leave the car driving on its own.
    gas_ = brake_ = left_ = right_ = handbrake_ = false;
    wheel_ = 0.0f;
    // Update no longer runs to pass on the cleared flags, so the car is told here.
    if (CarController* car = relayedTo_.get()) car->ClearTouchInputs();
    relayedTo_.reset();
}

}  // namespace platform

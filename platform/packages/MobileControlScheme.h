#pragma once

namespace platform {

// How the on-screen driving controls steer a car.
enum class MobileControlScheme { TouchScreen = 0, SteeringWheel = 1, Gyro = 2 };

}  // namespace platform

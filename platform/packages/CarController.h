#pragma once
// The car-controller package's driving component: a rigid body on four wheel colliders, driven by the
// player (keys, axes, on-screen buttons) or by a CarAIController on the same object.
//
// Player input reaches a car while `canControl` is set, no other car is registered as the player's
// vehicle and no enabled CarAIController drives it. `brakeInput` is the game's own brake (1 = full),
// applied on top of whatever the driver does.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace platform {

enum class CarDrivetrain { FrontWheels = 0, RearWheels = 1, AllWheels = 2 };

struct CarInputs {
    float throttle = 0.0f;   // -1 (reverse) .. 1
    float steer = 0.0f;      // -1 (left) .. 1
    float brake = 0.0f;      // 0 .. 1
    float handbrake = 0.0f;  // 0 .. 1
};

class CarController : public engine::Component {
    ENGINE_COMPONENT(CarController)
public:
    // Editor fields. Wheels left empty are found among the children: by name (FrontLeft, FL, ...), else
    // by their place relative to the body.
    engine::Ref<engine::WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    CarDrivetrain drivetrain = CarDrivetrain::RearWheels;
    float maxMotorTorque = 2400.0f;    // N m shared by the driven wheels at full throttle
    float maxBrakeTorque = 2500.0f;    // N m per wheel at full brake
    float handbrakeTorque = 5000.0f;   // N m on each rear wheel
    float maxSteerAngle = 35.0f;       // degrees, standing still
    float highSpeedSteerAngle = 8.0f;  // degrees, at steerBlendSpeed and above
    float steerBlendSpeed = 120.0f;    // km/h
    float steerRate = 4.0f;            // steer input units per second toward the wanted value
    float maxSpeed = 180.0f;           // km/h forward; no drive beyond
    float maxReverseSpeed = 35.0f;     // km/h backward
    float engineStartDuration = 1.0f;  // seconds of cranking without instant start
    bool engineRunningAtStart = true;
    bool canControl = true;
    float brakeInput = 0.0f;
    // Camera mounts for the car camera's hood and wheel views; a view without its mount is skipped.
    engine::Ref<engine::Transform> hoodCameraMount, wheelCameraMount;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    void StartEngine(bool instant);
    void KillEngine();
    bool engineRunning() const { return engineRunning_; }
    bool engineStarting() const { return engineStartLeft_ > 0.0f; }

    // Speed over ground from the body's velocity, in km/h (never negative); signed metres per second
    // along the car's forward axis.
    float currentSpeed() const;
    float forwardSpeed() const;

    // On-screen controls (set by the HUD's driving buttons); they add to the keyboard.
    void SetTouchThrottle(float throttle);
    void SetTouchSteer(float steer);
    void SetTouchBrake(float brake);
    void SetTouchHandbrake(float handbrake);
    void ClearTouchInputs();
    // An AI driver hands its wanted inputs in before each physics step; they replace the player's.
    void SetAIInputs(const CarInputs& inputs);

    // What reached the wheels in the last physics step.
    const CarInputs& appliedInputs() const { return applied_; }
    float appliedSteerAngle() const { return appliedSteer_; }

    engine::Rigidbody* rigidbody() const;
    engine::WheelCollider* wheel(int index) const;  // 0 FL, 1 FR, 2 RL, 3 RR

    // The player's vehicle: the car the camera, dashboard and touch buttons act on.
    static void RegisterPlayerVehicle(CarController* controller);
    static void RegisterPlayerVehicle(CarController* controller, bool isControllable, bool engineRunning);
    static void DeregisterPlayerVehicle();
    static CarController* activePlayerVehicle();
    bool isPlayerVehicle() const { return activePlayerVehicle() == this; }

private:
    void FindParts(bool report);
    CarInputs PlayerInputs() const;
    bool HasActiveAIDriver() const;
    void ApplyToWheels(const CarInputs& in);

    engine::Ref<engine::Rigidbody> body_;
    bool engineRunning_ = false;
    float engineStartLeft_ = 0.0f;
    CarInputs touch_;
    CarInputs ai_;
    bool aiPending_ = false;
    CarInputs applied_;
    float steer_ = 0.0f;  // smoothed steer input
    float appliedSteer_ = 0.0f;
    float baseSidewaysStiffness_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::WheelCollider> baseOf_[4];
    bool partsComplete_ = false;
    bool partsReported_ = false;
    float lastYaw_ = 0.0f;
};

}  // namespace platform

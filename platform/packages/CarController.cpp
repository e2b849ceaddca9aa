#include "packages/CarController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "physics/WheelHit.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"
#include "packages/CarAIController.h"
#include "packages/CarControllerSettings.h"

namespace platform {

using engine::Mathf;
using engine::Vector3;

namespace {
engine::Ref<CarController> g_player;
engine::StaticReset g_reset([] { g_player.reset(); });

constexpr float kMsToKmh = 3.6f;
// Below this forward speed (m/s) the brake pedal turns into reverse and the gas pedal stops braking.
constexpr float kDirectionChangeSpeed = 0.5f;
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;
// Off the throttle: rolling resistance (a share of the weight) on every wheel, and engine braking
// (a deceleration of the whole car) through the driven ones.
constexpr float kRollingResistance = 0.015f;
constexpr float kEngineBrakeDeceleration = 0.3f;  // m/s^2
// Above this speed (m/s) the brake is held just short of locking a wheel, so the tyre keeps its
// best grip; below it the full torque holds the car still.
constexpr float kAntiLockSpeed = 2.0f;

float SpinExcessTorque(const engine::WheelCollider& w, float rollingSpeed, float dt);

// The brake held to what the tyre can carry, and let off while the wheel slides past its best grip;
// a wheel spun faster than the road by the throttle is first brought back to it.
float AntiLock(const engine::WheelCollider& w, float speed, float torque, float dt) {
    const float surface = w.rpm() * kTwoPi / 60.0f * w.radius;
    const float slip = (speed - surface) / speed;  // 0 rolling, 1 locked (either direction)
    if (slip < 0.0f) return Mathf::Max(torque, SpinExcessTorque(w, speed, dt));
    // The load the tyre carries now (it grows on the front wheels as the car pitches under braking).
    engine::WheelHit hit;
    const float load = w.GetGroundHit(hit) ? hit.force : w.sprungMass() * kGravity;
    const float grip = load * w.forwardFriction.extremumValue * w.forwardFriction.stiffness * w.radius;
    if (slip >= 0.8f * w.forwardFriction.extremumSlip) return 0.0f;
    return Mathf::Min(torque, grip);
}

// The torque a wheel takes to stop spinning faster than it rolls within one step.
float SpinExcessTorque(const engine::WheelCollider& w, float rollingSpeed, float dt) {
    const float omega = w.rpm() * kTwoPi / 60.0f;
    const float rolling = rollingSpeed / Mathf::Max(w.radius, 0.01f);
    if (omega <= rolling || dt <= 0.0f) return 0.0f;
    const float inertia = 0.5f * w.mass * w.radius * w.radius;
    return inertia * (omega - rolling) / dt;
}

std::string Squash(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// 0 FL, 1 FR, 2 RL, 3 RR by the object's name, -1 when the name says nothing.
int SlotByName(const std::string& name) {
    const std::string n = Squash(name);
    static const char* const kLong[4][2] = {{"frontleft", "leftfront"},
                                            {"frontright", "rightfront"},
                                            {"rearleft", "leftrear"},
                                            {"rearright", "rightrear"}};
    static const char* const kShort[4] = {"fl", "fr", "rl", "rr"};
    for (int i = 0; i < 4; ++i)
        if (n.find(kLong[i][0]) != std::string::npos || n.find(kLong[i][1]) != std::string::npos) return i;
    for (int i = 0; i < 4; ++i)
        if (n == kShort[i] || EndsWith(n, kShort[i]) || n.rfind(kShort[i], 0) == 0) return i;
    return -1;
}
float Axis(const char* positiveA, const char* positiveB, const char* negativeA, const char* negativeB) {
    using engine::Input;
    float v = 0.0f;
    if (Input::GetKey(positiveA) || Input::GetKey(positiveB)) v += 1.0f;
    if (Input::GetKey(negativeA) || Input::GetKey(negativeB)) v -= 1.0f;
    return v;
}
float Stronger(float a, float b) { return Mathf::Abs(b) > Mathf::Abs(a) ? b : a; }
}  // namespace

void CarController::Reflect(engine::TypeBuilder<CarController>& t) {
    t.Field("frontLeftWheel", &CarController::frontLeftWheel)
        .Field("frontRightWheel", &CarController::frontRightWheel)
        .Field("rearLeftWheel", &CarController::rearLeftWheel)
        .Field("rearRightWheel", &CarController::rearRightWheel)
        .Field("drivetrain", &CarController::drivetrain)
        .Field("maxMotorTorque", &CarController::maxMotorTorque)
        .Field("maxBrakeTorque", &CarController::maxBrakeTorque)
        .Field("handbrakeTorque", &CarController::handbrakeTorque)
        .Field("maxSteerAngle", &CarController::maxSteerAngle)
        .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
        .Field("steerBlendSpeed", &CarController::steerBlendSpeed)
        .Field("steerRate", &CarController::steerRate)
        .Field("maxSpeed", &CarController::maxSpeed)
        .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .Field("engineStartDuration", &CarController::engineStartDuration)
        .Field("engineRunningAtStart", &CarController::engineRunningAtStart)
        .Field("canControl", &CarController::canControl)
        .Field("brakeInput", &CarController::brakeInput)
        .Field("hoodCameraMount", &CarController::hoodCameraMount)
        .Field("wheelCameraMount", &CarController::wheelCameraMount)
        .Method("KillEngine", &CarController::KillEngine)
        .Method("StartEngine", &CarController::StartEngine);
}
ENGINE_REGISTER_COMPONENT(CarController);

void CarController::Awake() {
    engineRunning_ = engineRunningAtStart;
    FindParts(false);
}

engine::Rigidbody* CarController::rigidbody() const { return body_.get(); }

engine::WheelCollider* CarController::wheel(int index) const {
    switch (index) {
        case 0:
            return frontLeftWheel.get();
        case 1:
            return frontRightWheel.get();
        case 2:
            return rearLeftWheel.get();
        case 3:
            return rearRightWheel.get();
        default:
            return nullptr;
    }
}

void CarController::FindParts(bool report) {
    if (!body_) body_.reset(GetComponent<engine::Rigidbody>());
    engine::Ref<engine::WheelCollider>* slots[4] = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel,
                                                    &rearRightWheel};
    std::vector<engine::WheelCollider*> spare;
    for (engine::WheelCollider* w : gameObject()->GetComponentsInChildren<engine::WheelCollider>(true)) {
        bool used = false;
        for (auto* s : slots) used = used || s->get() == w;
        if (used) continue;
        int slot = SlotByName(w->gameObject()->name());
        if (slot >= 0 && !slots[slot]->get())
            slots[slot]->reset(w);
        else
            spare.push_back(w);
    }
    // Wheels with telling names are placed; the rest by where they sit: +z front, -x left.
    for (engine::WheelCollider* w : spare) {
        Vector3 local = transform()->InverseTransformPoint(w->transform()->TransformPoint(w->center));
        int slot = (local.z >= 0.0f ? 0 : 2) + (local.x < 0.0f ? 0 : 1);
        if (!slots[slot]->get()) slots[slot]->reset(w);
    }
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* w = wheel(i);
        found += w ? 1 : 0;
        // The preset scales the grip the content gave each wheel, so remember that grip once per wheel.
        if (w && baseOf_[i].get() != w) {
            baseOf_[i].reset(w);
            baseSidewaysStiffness_[i] = w->sidewaysFriction.stiffness;
        }
    }
    partsComplete_ = found == 4 && body_;
    if (report && found < 4) {
        engine::Debug::LogError("CarController on '" + gameObject()->Path() + "': found " +
                                std::to_string(found) + " of 4 wheel colliders");
    }
    if (report && !body_)
        engine::Debug::LogError("CarController on '" + gameObject()->Path() +
                                "': no Rigidbody on the object");
    lastYaw_ = transform()->eulerAngles().y;
}

void CarController::StartEngine(bool instant) {
    if (engineRunning_) return;
    if (instant || engineStartDuration <= 0.0f) {
        engineRunning_ = true;
        engineStartLeft_ = 0.0f;
    } else if (engineStartLeft_ <= 0.0f) {
        engineStartLeft_ = engineStartDuration;
    }
}

void CarController::KillEngine() {
    engineRunning_ = false;
    engineStartLeft_ = 0.0f;
    // A dead engine drives nothing, even before the next step.
    for (int i = 0; i < 4; ++i)
        if (engine::WheelCollider* w = wheel(i)) w->motorTorque = 0.0f;
}

float CarController::currentSpeed() const {
    engine::Rigidbody* rb = body_.get();
    return rb ? rb->velocity().magnitude() * kMsToKmh : 0.0f;
}

float CarController::forwardSpeed() const {
    engine::Rigidbody* rb = body_.get();
    return rb ? Vector3::Dot(rb->velocity(), transform()->forward()) : 0.0f;
}

void CarController::SetTouchThrottle(float v) { touch_.throttle = Mathf::Clamp(v, -1.0f, 1.0f); }
void CarController::SetTouchSteer(float v) { touch_.steer = Mathf::Clamp(v, -1.0f, 1.0f); }
void CarController::SetTouchBrake(float v) { touch_.brake = Mathf::Clamp01(v); }
void CarController::SetTouchHandbrake(float v) { touch_.handbrake = Mathf::Clamp01(v); }
void CarController::ClearTouchInputs() { touch_ = CarInputs{}; }
void CarController::SetAIInputs(const CarInputs& inputs) {
    ai_ = inputs;
    aiPending_ = true;
}

CarInputs CarController::PlayerInputs() const {
    CarInputs in;
    float keysV = Axis("w", "up", "s", "down");
    float keysH = Axis("d", "right", "a", "left");
    in.throttle = keysV != 0.0f ? keysV : engine::Input::GetAxis("Vertical");
    in.steer = keysH != 0.0f ? keysH : engine::Input::GetAxis("Horizontal");
    // The touch brake pedal is the backward pedal: it brakes while rolling forward, then reverses.
    in.throttle = Stronger(in.throttle, touch_.throttle - touch_.brake);
    in.steer = Stronger(in.steer, touch_.steer);
    in.handbrake = Mathf::Max(engine::Input::GetKey("space") ? 1.0f : 0.0f, touch_.handbrake);
    in.throttle = Mathf::Clamp(in.throttle, -1.0f, 1.0f);
    in.steer = Mathf::Clamp(in.steer, -1.0f, 1.0f);
    return in;
}

bool CarController::HasActiveAIDriver() const {
    // An AI car whose driver has not spoken yet this step must not take the player's keys meanwhile.
    const CarAIController* ai = GetComponent<CarAIController>();
    return ai && ai->enabled();
}

void CarController::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime;
    if (!partsComplete_ && !partsReported_) {
        // Parts added after this component (code-built cars) are picked up here; what is still missing
        // is reported once.
        FindParts(true);
        partsReported_ = true;
    }
    if (engineStartLeft_ > 0.0f) {
        engineStartLeft_ -= dt;
        if (engineStartLeft_ <= 0.0f) {
            engineStartLeft_ = 0.0f;
            engineRunning_ = true;
        }
    }

    CarInputs in;
    if (aiPending_) {
        in = ai_;
        aiPending_ = false;
    } else if (canControl && (!g_player || g_player.get() == this) && !HasActiveAIDriver()) {
        in = PlayerInputs();
    }
    ApplyToWheels(in);
}

void CarController::ApplyToWheels(const CarInputs& in) {
    const float dt = engine::Time::fixedDeltaTime;
    const DrivingBehaviourPreset& preset = CarControllerSettings::SelectedBehaviour();
    const float fwd = forwardSpeed();
    const float speedKmh = currentSpeed();

    // One pedal axis: against the direction of travel it brakes, otherwise it drives.
    float drive = 0.0f;
    float pedalBrake = Mathf::Clamp01(in.brake);
    if (in.throttle > 0.0f) {
        if (fwd < -kDirectionChangeSpeed)
            pedalBrake = Mathf::Max(pedalBrake, in.throttle);
        else
            drive = in.throttle;
    } else if (in.throttle < 0.0f) {
        if (fwd > kDirectionChangeSpeed)
            pedalBrake = Mathf::Max(pedalBrake, -in.throttle);
        else
            drive = in.throttle;
    }
    if (!engineRunning_) drive = 0.0f;
    if (drive > 0.0f && fwd * kMsToKmh >= maxSpeed) drive = 0.0f;
    if (drive < 0.0f && -fwd * kMsToKmh >= maxReverseSpeed) drive = 0.0f;

    const float brake = Mathf::Max(Mathf::Clamp01(brakeInput), pedalBrake);
    const float handbrake = Mathf::Clamp01(in.handbrake);

    steer_ = Mathf::MoveTowards(steer_, Mathf::Clamp(in.steer, -1.0f, 1.0f), steerRate * dt);
    const float blend = steerBlendSpeed > 0.0f ? Mathf::Clamp01(speedKmh / steerBlendSpeed) : 1.0f;
    appliedSteer_ = Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, blend) * steer_;

    const bool frontDriven = drivetrain != CarDrivetrain::RearWheels;
    const bool rearDriven = drivetrain != CarDrivetrain::FrontWheels;
    const float drivenCount = (frontDriven ? 2.0f : 0.0f) + (rearDriven ? 2.0f : 0.0f);
    const float perWheel = drive * maxMotorTorque * preset.torqueScale / drivenCount;

    const engine::Rigidbody* body = body_.get();
    const float carMass = body ? body->mass : 0.0f;
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* w = wheel(i);
        if (!w) continue;
        const bool front = i < 2;
        const bool driven = front ? frontDriven : rearDriven;
        w->motorTorque = driven ? perWheel : 0.0f;
        float b = brake * maxBrakeTorque;
        if (b > 0.0f && Mathf::Abs(fwd) > kAntiLockSpeed) b = AntiLock(*w, fwd, b, dt);
        if (drive == 0.0f && brake == 0.0f && w->isGrounded()) {
            // Coasting: the car rolls out, and a wheel left spinning by the throttle is held to the
            // road as an engine in gear holds it, so it cannot push the car on.
            float coast = kRollingResistance * carMass * kGravity * w->radius * 0.25f;
            float held = 0.0f;
            if (driven && engineRunning_) {
                coast += kEngineBrakeDeceleration * carMass * w->radius / drivenCount;
                held = SpinExcessTorque(*w, fwd, dt);
            }
            b = Mathf::Max(b, Mathf::Max(Mathf::Min(coast, maxBrakeTorque), held));
        }
        if (!front) b = Mathf::Max(b, handbrake * handbrakeTorque);
        w->brakeTorque = b;
        if (front) w->steerAngle = appliedSteer_;
        w->sidewaysFriction.stiffness =
            baseSidewaysStiffness_[i] * (front ? preset.frontSidewaysGrip : preset.rearSidewaysGrip);
    }

    // Pull the velocity a little toward the heading while all wheels hold the road, so that turning
    // at speed does not feel like skating.
    const float yaw = transform()->eulerAngles().y;
    engine::Rigidbody* rb = body_.get();
    bool grounded = rb != nullptr;
    for (int i = 0; i < 4 && grounded; ++i) grounded = wheel(i) && wheel(i)->isGrounded();
    if (grounded && !rb->isKinematic) {
        const float turned = Mathf::DeltaAngle(lastYaw_, yaw);
        if (Mathf::Abs(turned) < 10.0f && preset.steerHelper > 0.0f) {
            rb->set_velocity(engine::Quaternion::AngleAxis(turned * preset.steerHelper, Vector3::up()) *
                             rb->velocity());
        }
    }
    lastYaw_ = yaw;

    applied_.throttle = drive;
    applied_.steer = steer_;
    applied_.brake = brake;
    applied_.handbrake = handbrake;
}

void CarController::OnDisable() {
    // A parked car keeps the game's brake and drives nothing.
    for (int i = 0; i < 4; ++i) {
        if (engine::WheelCollider* w = wheel(i)) {
            w->motorTorque = 0.0f;
            w->brakeTorque = Mathf::Clamp01(brakeInput) * maxBrakeTorque;
        }
    }
    aiPending_ = false;
    applied_ = CarInputs{};
}

void CarController::RegisterPlayerVehicle(CarController* controller) { g_player.reset(controller); }

void CarController::RegisterPlayerVehicle(CarController* controller, bool isControllable,
                                          bool engineRunning) {
    g_player.reset(controller);
    if (!controller) return;
    controller->canControl = isControllable;
    if (engineRunning)
        controller->StartEngine(true);
    else
        controller->KillEngine();
}

void CarController::DeregisterPlayerVehicle() {
    if (CarController* c = g_player.get()) c->ClearTouchInputs();
    g_player.reset();
}
CarController* CarController::activePlayerVehicle() { return g_player.get(); }

}  // namespace platform

#pragma once
// The motorbike's riding model. It builds the two wheel colliders when the bike is created, reads the
// rider's input (axes and keys, or the on-screen controls relayed by the bike camera), runs an automatic
// or manual gear box with neutral and reverse, models engine speed with a torque-efficiency table, drives
// the rear wheel and steers the front one, brakes with a slip model, holds the physical body upright while
// the visible body shows lean and wheelies, gives a boost with its own reserve, and drives the brake
// lights, engine and surface sounds, wheel particles and the skid trails.
//
// Units: speed in speed units (metres per second x 2.7); engine and wheel speeds in revolutions per minute.
#include <array>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/models/Audio.h"
#include "physics/WheelHit.h"

namespace engine {
class Collider;
class Light;
class ParticleSystem;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace game {

class WheelSkidmarks;

enum class ControlMode : int { simple = 1, touch = 2 };

class BikeControl final : public engine::Component {
    ENGINE_COMPONENT(BikeControl)
public:
    struct ConnectWheel {
        engine::Ref<engine::Transform> wheelFront, wheelBack, AxleFront, AxleBack;
        static void Reflect(engine::TypeBuilder<ConnectWheel>& t);
    };
    struct WheelSetting {
        float Radius = 0.3f;
        float Weight = 1000.0f;
        float Distance = 0.2f;
        static void Reflect(engine::TypeBuilder<WheelSetting>& t);
    };
    struct BikeWheels {
        ConnectWheel wheels;
        WheelSetting setting;
        static void Reflect(engine::TypeBuilder<BikeWheels>& t);
    };
    struct BikeLights {
        std::vector<engine::Ref<engine::Light>> brakeLights;
        static void Reflect(engine::TypeBuilder<BikeLights>& t);
    };
    struct BikeSounds {
        engine::Ref<engine::AudioSource> IdleEngine, LowEngine, HighEngine, lowCrash, nitro, switchGear;
        static void Reflect(engine::TypeBuilder<BikeSounds>& t);
    };
    struct BikeParticles {
        // A prefab path ("Prefabs/WheelParticle"); empty for a bike without wheel particles.
        std::string brakeParticlePrefab;
        engine::Ref<engine::ParticleSystem> shiftParticle1, shiftParticle2;
        static void Reflect(engine::TypeBuilder<BikeParticles>& t);
    };
    struct HitGround {
        std::string tag = "street";
        bool grounded = false;
        engine::AudioClip brakeSound, groundSound;
        engine::Color brakeColor;
        static void Reflect(engine::TypeBuilder<HitGround>& t);
    };
    struct BikeSetting {
        bool showNormalGizmos = false;
        std::vector<HitGround> hitGround;
        engine::Ref<engine::Transform> bikerMan;
        std::vector<engine::Ref<engine::Transform>> cameraSwitchView;
        engine::Ref<engine::Transform> MainBody;
        engine::Ref<engine::Transform> bikeSteer;
        float maxWheelie = 40.0f;
        float speedWheelie = 30.0f;
        float slipBrake = 3.0f;
        float springs = 35000.0f;
        float dampers = 4000.0f;
        float bikePower = 120.0f;
        float shiftPower = 150.0f;
        float brakePower = 8000.0f;
        engine::Vector3 shiftCentre{0.0f, -0.6f, 0.0f};
        float maxSteerAngle = 30.0f;
        float maxTurn = 1.5f;
        float shiftDownRPM = 1500.0f;
        float shiftUpRPM = 4000.0f;
        float idleRPM = 700.0f;
        float stiffness = 1.0f;
        bool automaticGear = true;
        std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
        float LimitBackwardSpeed = 60.0f;
        float LimitForwardSpeed = 220.0f;
        static void Reflect(engine::TypeBuilder<BikeSetting>& t);
    };
    struct WheelComponent {
        engine::Ref<engine::Transform> wheel;
        engine::Ref<engine::Transform> axle;
        engine::Ref<engine::WheelCollider> collider;
        engine::Vector3 startPos;
        float rotation = 0.0f;
        float maxSteer = 0.0f;
        bool drive = false;
        float pos_y = 0.0f;
        // What the step looks up on the wheel's objects, kept once found.
        engine::Ref<engine::Collider> modelCollider;
        engine::Ref<WheelSkidmarks> trail;
    };

    static constexpr std::array<float, 22> kEfficiencyTable{
        0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f, 1.0f, 0.95f, 0.8f,
        0.7f, 0.6f,  0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f,  0.05f};

    ControlMode controlMode = ControlMode::simple;
    bool activeControl = false;
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;
    std::array<engine::Ref<engine::GameObject>, 4> Particle;
    BikeSetting bikeSetting;
    engine::Quaternion SteerRotation = engine::Quaternion::identity();
    bool grounded = true;
    float MotorRotation = 0.0f;
    bool crash = false;
    float steer = 0.0f;
    bool brake = false;
    bool engineStarted = false;
    // Starts at 1: it divides the rear friction stiffness.
    float slip = 1.0f;
    bool Backward = false;
    float steer2 = 0.0f;
    float accel = 0.0f;
    bool shifmotor = false;
    float curTorque = 100.0f;
    float powerShift = 100.0f;
    bool shift = false;
    float flipRotate = 0.0f;
    float speed = 0.0f;
    std::array<float, 22> efficiencyTable = kEfficiencyTable;
    float efficiencyTableStep = 250.0f;
    float shiftDelay = 0.0f;
    float Pitch = 1.0f;
    float PitchDelay = 0.0f;
    float shiftTime = 0.0f;
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0.0f;
    float wantedRPM = 0.0f;
    float w_rotate = 0.0f;
    engine::Ref<engine::Rigidbody> myRigidbody;
    bool shifting = false;
    float Wheelie = 0.0f;
    engine::Quaternion deltaRotation1 = engine::Quaternion::identity();
    engine::Quaternion deltaRotation2 = engine::Quaternion::identity();
    float accelFwd = 0.0f;
    float accelBack = 0.0f;
    float steerAmount = 0.0f;
    std::array<WheelComponent, 2> wheels;
    std::vector<engine::Ref<engine::Transform>> cameraSwitchView;

    void ShiftUp();
    void ShiftDown();
    // The efficiency table index of the current engine speed, 0..21.
    int EfficiencyIndex() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    WheelComponent SetWheelComponent(engine::Transform* wheel, engine::Transform* axle, bool drive,
                                     float maxSteer, float pos_y);
    void ReadInput();
    void AutomaticGearBox();
    void WheelStep(int i, float dt, float& rpmSum, int& rpmCount, bool& airborneApplied);
    void Boost(float dt);
    void GroundEffects(int i, WheelComponent& w, const engine::WheelHit& hit, float dt);
    void EngineSound();

    // Particle[i]'s particle system and sound, kept once found on it.
    struct ParticleParts {
        engine::Ref<engine::GameObject> of;
        engine::Ref<engine::ParticleSystem> system;
        engine::Ref<engine::AudioSource> audio;
    };
    ParticleParts& PartsOf(std::size_t i);
    std::array<ParticleParts, 4> particleParts_;
};

}  // namespace game

/*
 * Simulates the bike on two wheel colliders: input becomes gears, engine speed, torque, braking
 * and steering, which in turn drive the wheel models, sounds, particles and lights. Awake builds
 * the colliders at index 0 (front, steered) and 1 (rear, driven), an order the rest of the code
 * relies on. FixedUpdate measures speed, reads input, picks the gear, runs WheelStep per wheel and
 * then sets torque and steering. Update handles the visible lean, the wheelie and the upright
 * attitude from the values FixedUpdate left. Both stop while engineStarted is false, and the crash
 * flag lets the bike fall.
 */
#include "gameplay/control/BikeControl.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/models/Light.h"
#include "engine/models/ParticleSystem.h"
#include "engine/ui/Input.h"
#include "gameplay/control/WheelSkidmarks.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"

namespace game {

using engine::Input;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void BikeControl::ConnectWheel::Reflect(engine::TypeBuilder<ConnectWheel>& t) {
    t.Field("wheelFront", &ConnectWheel::wheelFront)
        .Field("wheelBack", &ConnectWheel::wheelBack)
        .Field("AxleFront", &ConnectWheel::AxleFront)
        .Field("AxleBack", &ConnectWheel::AxleBack);
}
void BikeControl::WheelSetting::Reflect(engine::TypeBuilder<WheelSetting>& t) {
    t.Field("Radius", &WheelSetting::Radius)
        .Field("Weight", &WheelSetting::Weight)
        .Field("Distance", &WheelSetting::Distance);
}
void BikeControl::BikeWheels::Reflect(engine::TypeBuilder<BikeWheels>& t) {
    t.Field("wheels", &BikeWheels::wheels).Field("setting", &BikeWheels::setting);
}
void BikeControl::BikeLights::Reflect(engine::TypeBuilder<BikeLights>& t) {
    t.Field("brakeLights", &BikeLights::brakeLights);
}
void BikeControl::BikeSounds::Reflect(engine::TypeBuilder<BikeSounds>& t) {
    t.Field("IdleEngine", &BikeSounds::IdleEngine)
        .Field("LowEngine", &BikeSounds::LowEngine)
        .Field("HighEngine", &BikeSounds::HighEngine)
        .Field("lowCrash", &BikeSounds::lowCrash)
        .Field("nitro", &BikeSounds::nitro)
        .Field("switchGear", &BikeSounds::switchGear);
}
void BikeControl::BikeParticles::Reflect(engine::TypeBuilder<BikeParticles>& t) {
    t.Field("brakeParticlePrefab", &BikeParticles::brakeParticlePrefab)
        .Field("shiftParticle1", &BikeParticles::shiftParticle1)
        .Field("shiftParticle2", &BikeParticles::shiftParticle2);
}
void BikeControl::HitGround::Reflect(engine::TypeBuilder<HitGround>& t) {
    t.Field("tag", &HitGround::tag)
        .Field("grounded", &HitGround::grounded)
        .Field("brakeSound", &HitGround::brakeSound)
        .Field("groundSound", &HitGround::groundSound)
        .Field("brakeColor", &HitGround::brakeColor);
}
void BikeControl::BikeSetting::Reflect(engine::TypeBuilder<BikeSetting>& t) {
    t.Field("showNormalGizmos", &BikeSetting::showNormalGizmos)
        .Field("hitGround", &BikeSetting::hitGround)
        .Field("bikerMan", &BikeSetting::bikerMan)
        .Field("cameraSwitchView", &BikeSetting::cameraSwitchView)
        .Field("MainBody", &BikeSetting::MainBody)
        .Field("bikeSteer", &BikeSetting::bikeSteer)
        .Field("maxWheelie", &BikeSetting::maxWheelie)
        .Field("speedWheelie", &BikeSetting::speedWheelie)
        .Field("slipBrake", &BikeSetting::slipBrake)
        .Field("springs", &BikeSetting::springs)
        .Field("dampers", &BikeSetting::dampers)
        .Field("bikePower", &BikeSetting::bikePower)
        .Field("shiftPower", &BikeSetting::shiftPower)
        .Field("brakePower", &BikeSetting::brakePower)
        .Field("shiftCentre", &BikeSetting::shiftCentre)
        .Field("maxSteerAngle", &BikeSetting::maxSteerAngle)
        .Field("maxTurn", &BikeSetting::maxTurn)
        .Field("shiftDownRPM", &BikeSetting::shiftDownRPM)
        .Field("shiftUpRPM", &BikeSetting::shiftUpRPM)
        .Field("idleRPM", &BikeSetting::idleRPM)
        .Field("stiffness", &BikeSetting::stiffness)
        .Field("automaticGear", &BikeSetting::automaticGear)
        .Field("gears", &BikeSetting::gears)
        .Field("LimitBackwardSpeed", &BikeSetting::LimitBackwardSpeed)
        .Field("LimitForwardSpeed", &BikeSetting::LimitForwardSpeed);
}

void BikeControl::Reflect(engine::TypeBuilder<BikeControl>& t) {
    t.Field("controlMode", &BikeControl::controlMode)
        .Field("activeControl", &BikeControl::activeControl)
        .Field("bikeWheels", &BikeControl::bikeWheels)
        .Field("bikeLights", &BikeControl::bikeLights)
        .Field("bikeSounds", &BikeControl::bikeSounds)
        .Field("bikeParticles", &BikeControl::bikeParticles)
        .Field("bikeSetting", &BikeControl::bikeSetting)
        .Field("crash", &BikeControl::crash)
        .Field("speed", &BikeControl::speed)
        .Field("currentGear", &BikeControl::currentGear)
        .Field("NeutralGear", &BikeControl::NeutralGear)
        .Field("motorRPM", &BikeControl::motorRPM)
        .Field("powerShift", &BikeControl::powerShift)
        .Field("slip", &BikeControl::slip)
        .Field("steer", &BikeControl::steer)
        .Field("accel", &BikeControl::accel)
        .Field("brake", &BikeControl::brake)
        .Field("shift", &BikeControl::shift)
        .Field("grounded", &BikeControl::grounded)
        .Field("Wheelie", &BikeControl::Wheelie)
        .Field("MotorRotation", &BikeControl::MotorRotation)
        .Field("accelFwd", &BikeControl::accelFwd)
        .Field("accelBack", &BikeControl::accelBack)
        .Field("steerAmount", &BikeControl::steerAmount)
        .Field("cameraSwitchView", &BikeControl::cameraSwitchView);
}
ENGINE_REGISTER_COMPONENT(BikeControl);

namespace {

float SceneTime() { return engine::Time::timeSinceLevelLoad; }

// What GetComponent<T> on go finds, kept while it lives; looked for again while there is none.
template <class T>
T* Found(engine::Ref<T>& kept, engine::GameObject* go) {
    if (!kept && go) kept.reset(go->GetComponent<T>());
    return kept.get();
}

void SetVolume(const engine::Ref<engine::AudioSource>& s, float v) {
    if (engine::AudioSource* a = s.get()) a->volume = v;
}
// f is the share of the remaining gap closed per call, not a rate per second: with f 0.1 a volume
// of 0 heading for 1 goes 0.1, 0.19, 0.271.
void BlendVolume(const engine::Ref<engine::AudioSource>& s, float target, float f) {
    if (engine::AudioSource* a = s.get()) a->volume = Mathf::Lerp(a->volume, target, f);
}
void BlendEmission(const engine::Ref<engine::ParticleSystem>& p, float target, float f) {
    if (engine::ParticleSystem* ps = p.get())
        ps->emission.rateOverTime = Mathf::Lerp(ps->emission.rateOverTime, target, f);
}
void Play(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.get()) a->Play();
}

}  // namespace

// ---------------------------------------------------------------- creation

BikeControl::WheelComponent BikeControl::SetWheelComponent(engine::Transform* wheel, engine::Transform* axle,
                                                           bool drive, float maxSteer, float /*pos_y*/) {
    // The collider gets its own object under the bike and not under the wheel model, because
    // WheelStep spins that model and would turn the collider with it. wheel must not be null.
    WheelComponent w;
    engine::GameObject* holder = engine::GameObject::Create(wheel->gameObject()->name() + "WheelCollider");
    holder->transform()->SetParent(transform(), true);
    holder->transform()->SetPositionAndRotation(wheel->position(),
                                                Quaternion::Euler(transform()->eulerAngles()));
    holder->set_layer(gameObject()->layer());
    auto* collider = holder->AddComponent<engine::WheelCollider>();
    w.wheel.reset(wheel);
    w.axle.reset(axle);
    w.collider.reset(collider);
    w.startPos = axle ? axle->localPosition() : Vector3::zero();
    w.maxSteer = maxSteer;
    w.drive = drive;
    w.pos_y = holder->transform()->localPosition().y;
    return w;
}

void BikeControl::Awake() {
    // ShiftDown takes gear 0 without this flag as the lowest state; with the flag set, an
    // automatic box could step down to gear -1.
    if (bikeSetting.automaticGear) NeutralGear = false;
    myRigidbody.reset(GetComponent<engine::Rigidbody>());
    if (engine::Transform* handle = bikeSetting.bikeSteer.get()) SteerRotation = handle->localRotation();
    const ConnectWheel& c = bikeWheels.wheels;
    // A bike without its wheel transforms is not rideable; it is left without wheels.
    if (!c.wheelFront || !c.wheelBack || !c.AxleFront || !c.AxleBack) return;
    wheels[0] =
        SetWheelComponent(c.wheelFront.get(), c.AxleFront.get(), false, bikeSetting.maxSteerAngle, 0.0f);
    wheels[1] = SetWheelComponent(c.wheelBack.get(), c.AxleBack.get(), true, 0.0f, 0.0f);
    for (WheelComponent& w : wheels) {
        engine::WheelCollider* col = w.collider.get();
        engine::Transform* t = col->transform();
        Vector3 local = t->localPosition();
        local.x = 0.0f;
        t->set_localPosition(local);
        col->suspensionDistance = bikeWheels.setting.Distance;
        col->suspensionSpring.spring = bikeSetting.springs;
        col->suspensionSpring.damper = bikeSetting.dampers;
        col->radius = bikeWheels.setting.Radius;
        col->mass = bikeWheels.setting.Weight;
        col->forwardFriction.asymptoteValue = 0.5f;
        col->forwardFriction.extremumSlip = 0.4f;
        col->forwardFriction.asymptoteSlip = 0.8f;
        col->forwardFriction.stiffness = bikeSetting.stiffness;
        col->sidewaysFriction.asymptoteValue = 0.75f;
        col->sidewaysFriction.extremumSlip = 0.2f;
        col->sidewaysFriction.asymptoteSlip = 0.5f;
        col->sidewaysFriction.stiffness = bikeSetting.stiffness;
    }
    if (engine::ParticleSystem* p = bikeParticles.shiftParticle1.get()) p->emission.rateOverTime = 0.0f;
    if (engine::ParticleSystem* p = bikeParticles.shiftParticle2.get()) p->emission.rateOverTime = 0.0f;
}

// ---------------------------------------------------------------- engine on and off

void BikeControl::OnEnable() { engineStarted = true; }

// Every relayed input is cleared, so a held pedal or brake does not act when the bike is next ridden.
void BikeControl::OnDisable() {
    engineStarted = false;
    SetVolume(bikeSounds.IdleEngine, 0.0f);
    SetVolume(bikeSounds.LowEngine, 0.0f);
    SetVolume(bikeSounds.HighEngine, 0.0f);
    accelFwd = accelBack = accel = steer = steerAmount = 0.0f;
    brake = shift = false;
    // FixedUpdate no longer measures speed once the engine is off, and a stale value above 50
    // would still satisfy BikeAnimation's probe.
    speed = 0.0f;
}

// ---------------------------------------------------------------- gears

void BikeControl::ShiftUp() {
    const float now = SceneTime();
    const int top = static_cast<int>(bikeSetting.gears.size()) - 1;
    if (now < shiftDelay || currentGear >= top) return;
    Play(bikeSounds.switchGear);
    // A manual box steps reverse, neutral, first: gear 0 without the flag is reverse, gear 0 with
    // it is neutral. From reverse the first call just sets NeutralGear, and the second goes to
    // gear 1 and clears it.
    if (!bikeSetting.automaticGear && currentGear == 0) {
        if (NeutralGear) {
            currentGear = 1;
            NeutralGear = false;
        } else {
            NeutralGear = true;
        }
    } else {
        currentGear += 1;
    }
    // shiftDelay is the scene time before which further shifts are ignored: one second away here,
    // a tenth after a downshift. shiftTime is a separate countdown in EngineSound that holds back
    // the high engine sound for about ten physics steps.
    shiftDelay = now + 1.0f;
    shiftTime = 1.0f;
}

void BikeControl::ShiftDown() {
    const float now = SceneTime();
    if (now < shiftDelay || (currentGear == 0 && !NeutralGear)) return;
    Play(bikeSounds.switchGear);
    if (bikeSetting.automaticGear) {
        currentGear -= 1;
    } else if (currentGear == 0) {
        NeutralGear = false;
    } else if (currentGear == 1) {
        if (!NeutralGear) {
            currentGear = 0;
            NeutralGear = true;
        }
    } else {
        currentGear -= 1;
    }
    shiftTime = 2.0f;
    shiftDelay = now + 0.1f;
}

int BikeControl::EfficiencyIndex() const {
    // Counts whole table steps: an engine speed of 2.5 steps gives index 2. The clamp bounds the
    // result to 0 to 21, so efficiencyTable needs at least 22 entries.
    const float k = std::floor(motorRPM / efficiencyTableStep);
    return static_cast<int>(Mathf::Clamp(k, 0.0f, 21.0f));
}

// ---------------------------------------------------------------- per frame

void BikeControl::Update() {
    if (!engineStarted) return;
    const float dt = engine::Time::deltaTime;
    if (activeControl && !bikeSetting.automaticGear) {
        if (Input::GetKeyDown("pageup")) ShiftUp();
        if (Input::GetKeyDown("pagedown")) ShiftDown();
    }
    // steer2 follows the steering with a lag and the opposite sign, and the lean follows steer2
    // scaled by speed. With steer 1, maxSteerAngle 30, maxTurn 1.5 and speed 50 the lean heads for
    // -30 * 1.5 * 0.5 = -22.5 degrees; at a standstill it heads for 0.
    steer2 = Mathf::LerpAngle(steer2, -steer * bikeSetting.maxSteerAngle, dt * 10.0f);
    MotorRotation = Mathf::LerpAngle(
        MotorRotation, steer2 * bikeSetting.maxTurn * Mathf::Clamp01(speed / 100.0f), dt * 5.0f);
    if (engine::Transform* handle = bikeSetting.bikeSteer.get()) {
        const engine::WheelCollider* front = wheels[0].collider.get();
        handle->set_localRotation(SteerRotation *
                                  Quaternion::Euler(0.0f, front ? front->steerAngle : 0.0f, 0.0f));
    }
    engine::Transform* body = bikeSetting.MainBody.get();
    // The roll correction below is not reached in a crash, so physics alone turns the bike and it
    // can lie on its side.
    if (crash) {
        if (body) body->set_localRotation(Quaternion::identity());
        Wheelie = 0.0f;
        return;
    }
    const float z = transform()->eulerAngles().z;
    // The roll is corrected to the nearer of upright and upside down: from 10 degrees it goes to
    // 0, while at 170 flipRotate is 180 and it goes to 180.
    flipRotate = (z > 90.0f && z < 270.0f) ? 180.0f : 0.0f;
    Wheelie = Mathf::Clamp(Wheelie, 0.0f, bikeSetting.maxWheelie);
    // Boosting lifts the front more slowly the faster the bike goes, half as fast at speed 100 as
    // at 50. The clamp runs before this addition, so Wheelie can pass maxWheelie until the next
    // frame.
    if (shifting)
        Wheelie += bikeSetting.speedWheelie * dt / (speed / 50.0f);
    else
        Wheelie = Mathf::MoveTowards(Wheelie, 0.0f, bikeSetting.speedWheelie * 2.0f * dt * 1.3f);
    const float localRoll = transform()->localEulerAngles().z;
    // Lean and wheelie go into the body model alone, while the rigidbody gets just the roll
    // correction. The wheel colliders, children of the bike and not placed under MainBody,
    // therefore do not lean with it.
    deltaRotation1 = Quaternion::Euler(-Wheelie, 0.0f, MotorRotation + flipRotate - localRoll);
    deltaRotation2 = Quaternion::Euler(0.0f, 0.0f, flipRotate - localRoll);
    if (engine::Rigidbody* rb = myRigidbody.get()) rb->MoveRotation(rb->rotation() * deltaRotation2);
    if (body) body->set_localRotation(deltaRotation1);
}

// ---------------------------------------------------------------- per physics step

void BikeControl::ReadInput() {
    if (!activeControl) {
        accel = 0.0f;
        steer = 0.0f;
        shift = false;
        brake = false;
        return;
    }
    if (controlMode == ControlMode::touch) {
        // Forward input wins when both pedals are held. accelBack is used as it comes, so it has
        // to be negative to brake or reverse. steer moves by at most 0.07 per physics step, so
        // centre to full lock takes 15 steps.
        accel = accelFwd != 0.0f ? accelFwd : accelBack;
        steer = Mathf::MoveTowards(steer, steerAmount, 0.07f);
        return;
    }
    accel = 0.0f;
    shift = false;
    brake = false;
    if (crash) {
        steer = 0.0f;
        return;
    }
    steer = Mathf::MoveTowards(steer, Input::GetAxis("Horizontal"), 0.1f);
    accel = Input::GetAxis("Vertical");
    brake = Input::GetKey("space");
    shift = Input::GetKey("leftshift") || Input::GetKey("rightshift");
}

void BikeControl::AutomaticGearBox() {
    // Changes between gears 0 and 1 depend on throttle and low speed, not on engine speed: the
    // bike must drop below 1 before it can go into reverse. The downshift by engine speed needs
    // gear 2 or more, so it never ends in gear 0. ShiftUp and ShiftDown apply their own delay,
    // which is why they can be called on every step.
    if (currentGear == 0 && accel > 0.0f) {
        if (speed < 5.0f) ShiftUp();
    } else if (currentGear == 1 && accel < 0.0f) {
        if (speed < 1.0f) ShiftDown();
    } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0.0f && speed > 10.0f && !brake) {
        ShiftUp();
    } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
        ShiftDown();
    }
}

// WheelStep calls this once per wheel, so with both wheels present the rates double: a powerShift
// of 100 drains at 20 a second and lasts five seconds, then refills at 10 a second. shifmotor is a
// latch: an empty reserve clears it, and boosting stays off until the reserve passes 20, about two
// seconds later. Without it a held shift key would flicker between boosting and refilling near
// zero.
void BikeControl::Boost(float dt) {
    if (shift && currentGear >= 2 && speed > 50.0f && shifmotor) {
        shifting = true;
        if (powerShift == 0.0f) shifmotor = false;
        powerShift = Mathf::MoveTowards(powerShift, 0.0f, dt * 10.0f);
        BlendVolume(bikeSounds.nitro, 1.0f, dt * 10.0f);
        if (engine::AudioSource* n = bikeSounds.nitro.get(); n && !n->isPlaying()) n->Play();
        curTorque = powerShift > 0.0f ? bikeSetting.shiftPower : bikeSetting.bikePower;
        const float rate = powerShift > 0.0f ? 50.0f : 0.0f;
        BlendEmission(bikeParticles.shiftParticle1, rate, dt * 10.0f);
        BlendEmission(bikeParticles.shiftParticle2, rate, dt * 10.0f);
    } else {
        shifting = false;
        if (powerShift > 20.0f) shifmotor = true;
        if (engine::AudioSource* n = bikeSounds.nitro.get()) {
            n->volume = Mathf::MoveTowards(n->volume, 0.0f, dt * 2.0f);
            if (n->volume == 0.0f) n->Stop();
        }
        powerShift = Mathf::MoveTowards(powerShift, 100.0f, dt * 5.0f);
        curTorque = bikeSetting.bikePower;
        BlendEmission(bikeParticles.shiftParticle1, 0.0f, dt * 10.0f);
        BlendEmission(bikeParticles.shiftParticle2, 0.0f, dt * 10.0f);
    }
}

// The cache is keyed by the particle object: when Particle[i] refers to another object, or to
// none, the stored component references are dropped and Found looks them up afresh.
BikeControl::ParticleParts& BikeControl::PartsOf(std::size_t i) {
    ParticleParts& parts = particleParts_[i];
    if (parts.of.get() != Particle[i].get()) parts = ParticleParts{Particle[i], {}, {}};
    return parts;
}

void BikeControl::GroundEffects(int i, WheelComponent& w, const engine::WheelHit& hit, float dt) {
    if (bikeParticles.brakeParticlePrefab.empty()) return;
    if (!Particle[static_cast<std::size_t>(i)]) {
        auto prefab = engine::Resources::Load(bikeParticles.brakeParticlePrefab);
        if (!prefab) return;
        engine::GameObject* p = engine::Instantiate(prefab, w.wheel->position(), Quaternion::identity());
        if (!p) return;
        p->set_name("WheelParticle");
        p->transform()->SetParent(transform(), true);
        p->AddComponent<engine::AudioSource>();
        Particle[static_cast<std::size_t>(i)].reset(p);
    }
    ParticleParts& parts = PartsOf(static_cast<std::size_t>(i));
    auto* ps = Found(parts.system, parts.of.get());
    auto* audio = Found(parts.audio, parts.of.get());
    if (!ps || !audio) return;
    const float sideways = Mathf::Abs(hit.sidewaysSlip);
    bool dusty = false;
    // The list is walked to the end, so of several entries with a matching tag the last decides
    // dusty and the colour. The braking clip is assigned at once, while the ground clip waits
    // until nothing is playing.
    for (const HitGround& kind : bikeSetting.hitGround) {
        if (!hit.collider || !hit.collider->CompareTag(kind.tag)) continue;
        dusty = kind.grounded;
        if ((brake || sideways > 0.5f) && speed > 1.0f)
            audio->clip = kind.brakeSound;
        else if (!(audio->clip == kind.groundSound) && !audio->isPlaying())
            audio->clip = kind.groundSound;
        ps->main.startColor = kind.brakeColor;
    }
    if (dusty && speed > 5.0f && !brake) {
        ps->emission.enabled = true;
        audio->volume = 0.5f;
        if (!audio->isPlaying()) audio->Play();
    } else if (speed > 1.0f && (brake || sideways > 0.6f)) {
        // The front wheel (i 0) skids only under negative accel, because the hand brake acts on
        // the rear wheel alone.
        if (accel < 0.0f || i == 1) {
            if (!audio->isPlaying()) audio->Play();
            ps->emission.enabled = true;
            audio->volume = Mathf::Clamp01(speed / 60.0f);
        }
    } else {
        ps->emission.enabled = false;
        audio->volume = Mathf::Lerp(audio->volume, 0.0f, dt * 10.0f);
    }
}

// Called for the front wheel, then the rear, and both write slip, wantedRPM and grounded. The last
// writer wins, so after a full step grounded tells of the rear wheel's contact.
void BikeControl::WheelStep(int i, float dt, float& rpmSum, int& rpmCount, bool& airborneApplied) {
    WheelComponent& w = wheels[static_cast<std::size_t>(i)];
    engine::WheelCollider* col = w.collider.get();
    engine::Rigidbody* rb = myRigidbody.get();
    if (!col || !w.wheel || !w.axle || !rb) return;
    const bool rear = i == 1;

    if (w.drive) {
        // In neutral, or with the brake held in gear 0 or 1, engine speed follows the throttle and
        // not the wheel, so a standing bike can be revved: with idleRPM 1000 and full throttle,
        // neutral adds 2000 before the gear ratio.
        if (NeutralGear)
            rpmSum += 2.0f * bikeSetting.idleRPM * accel;
        else if (brake && (currentGear == 0 || currentGear == 1))
            rpmSum += bikeSetting.idleRPM * accel;
        else
            rpmSum += col->rpm();
        rpmCount += 1;
    }

    // While crashed, the wheel model's own collider takes over from the wheel collider, so the
    // bike tumbles as a solid body instead of rolling on its suspension.
    col->set_enabled(!crash);
    if (auto* modelCollider = Found(w.modelCollider, w.wheel->gameObject()))
        modelCollider->set_enabled(crash);

    auto applyBrake = [&] {
        // A wantedRPM of zero makes the torque step in FixedUpdate cut the motor, since any
        // turning wheel exceeds it. Going back to the last stored unbraked angle makes the wheel
        // model look locked.
        wantedRPM = 0.0f;
        col->brakeTorque = bikeSetting.brakePower;
        w.rotation = w_rotate;
    };
    // Throttle against the hand brake breaks the rear wheel loose: slip moves towards slipBrake by
    // up to 1% of the gap per step. In the next case slip returns to 1, ten times more slowly
    // while the bike moves, so lost grip comes back gradually.
    if (brake && accel > 0.0f && rear) {
        slip = Mathf::Lerp(slip, bikeSetting.slipBrake, accel * 0.01f);
        applyBrake();
    } else if (accel < 0.0f || (brake && accel == 0.0f && rear)) {
        slip = Mathf::Lerp(slip, 1.0f, speed > 1.0f ? 0.002f : 0.02f);
        applyBrake();
    } else if (brake) {
        // The front wheel with the hand brake held: nothing.
    } else {
        col->brakeTorque = accel == 0.0f ? 3000.0f : 0.0f;
        slip = Mathf::Lerp(slip, 1.0f, 0.02f);
        w_rotate = w.rotation;
    }

    if (rear) {
        // slip divides grip: a value of 2 halves the rear wheel's friction stiffness, and it must
        // not be 0.
        col->forwardFriction.stiffness = bikeSetting.stiffness / slip;
        col->sidewaysFriction.stiffness = bikeSetting.stiffness / slip;
    }

    Boost(dt);

    // RPM * 360 / 60 is degrees per second: 100 RPM over 0.02 seconds adds 12 degrees.
    w.rotation = Mathf::Repeat(w.rotation + dt * col->rpm() * 360.0f / 60.0f, 360.0f);
    w.wheel->set_localRotation(Quaternion::Euler(w.rotation, 0.0f, 0.0f));

    Vector3 p = w.axle->localPosition();
    engine::WheelHit hit;
    const bool hitGround = col->GetGroundHit(hit);
    // During a wheelie the front wheel counts as off the ground even while its collider touches,
    // because the wheelie raises just the model.
    const bool onGround = hitGround && (rear || Wheelie == 0.0f);
    auto* trail = Found(w.trail, col->gameObject());
    if (!onGround) {
        grounded = false;
        if (trail) trail->set_enabled(false);
        ParticleParts& parts = PartsOf(static_cast<std::size_t>(i));
        if (auto* ps = Found(parts.system, parts.of.get())) ps->emission.enabled = false;
        p.y = w.startPos.y - bikeWheels.setting.Distance;
        // The in-air pull acts once a step, and not while the rider lies on the street.
        const engine::WheelCollider* other = wheels[static_cast<std::size_t>(1 - i)].collider.get();
        // Asks the colliders and not onGround, so a wheelie does not count as flight.
        // airborneApplied is shared by both wheels' calls; without it the downward pull of 10000
        // would be added twice in a step.
        const bool bothOff = !col->isGrounded() && (!other || !other->isGrounded());
        if (bothOff && !crash && !airborneApplied) {
            rb->set_centerOfMass(Vector3(0.0f, 0.2f, 0.0f));
            rb->set_angularDrag(1.0f);
            rb->AddForce(Vector3(0.0f, -10000.0f, 0.0f));
            airborneApplied = true;
        }
    } else {
        GroundEffects(i, w, hit, dt);
        // lift is the gap between tyre and ground along the bike's up axis. With radius 0.4 and
        // the wheel centre 0.45 above the hit it is 0.05, so the axle drops by 0.05, within
        // Distance of its rest height.
        const float lift = Vector3::Dot(w.wheel->position() - hit.point, transform()->up()) - col->radius;
        p.y = Mathf::Clamp(p.y - lift, w.startPos.y - bikeWheels.setting.Distance,
                           w.startPos.y + bikeWheels.setting.Distance);
        rb->set_angularDrag(crash ? 0.0f : 10.0f);
        grounded = true;
        if (trail) trail->set_enabled(true);
    }
    w.axle->set_localPosition(p);
}

void BikeControl::EngineSound() {
    const BikeSetting& s = bikeSetting;
    // Pitch is 1.2 at idleRPM and 2.2 at shiftUpRPM; the two settings must differ or this divides
    // by zero.
    Pitch = Mathf::Clamp((motorRPM - s.idleRPM) / (s.shiftUpRPM - s.idleRPM) + 1.2f, 1.0f, 10.0f);
    shiftTime = Mathf::MoveTowards(shiftTime, 0.0f, 0.1f);
    if (Pitch == 1.0f || currentGear == 0) {
        BlendVolume(bikeSounds.IdleEngine, 1.0f, 0.1f);
        BlendVolume(bikeSounds.LowEngine, 0.5f, 0.1f);
        BlendVolume(bikeSounds.HighEngine, 0.0f, 0.1f);
        return;
    }
    BlendVolume(bikeSounds.IdleEngine, 1.8f - Pitch, 0.1f);
    // The high sound needs throttle or a pitch above the last one stored in PitchDelay, and
    // shiftTime at zero, so a gear change goes through the low sound first.
    const bool high = (Pitch > PitchDelay || accel > 0.0f) && shiftTime == 0.0f;
    BlendVolume(bikeSounds.LowEngine, high ? 0.0f : 1.0f, 0.2f);
    BlendVolume(bikeSounds.HighEngine, high ? 1.0f : 0.0f, 0.2f);
    if (engine::AudioSource* a = bikeSounds.HighEngine.get()) a->pitch = Pitch;
    if (engine::AudioSource* a = bikeSounds.LowEngine.get()) a->pitch = Pitch;
    PitchDelay = Pitch;
}

void BikeControl::FixedUpdate() {
    if (!engineStarted) return;
    engine::Rigidbody* rb = myRigidbody.get();
    if (!rb) return;
    const float dt = engine::Time::fixedDeltaTime;
    // speed is 2.7 times the body's velocity, and the speed thresholds use that scale: 50 is about
    // 18.5 units a second.
    speed = rb->velocity().magnitude() * 2.7f;
    // Roll is frozen while riding because Update corrects it through MoveRotation; in a crash
    // physics has to be free to tip the bike over. Setting the centre of mass on every step also
    // undoes the one WheelStep sets in the air.
    if (crash) {
        rb->set_constraints(engine::RigidbodyConstraints::None);
        rb->set_centerOfMass(Vector3::zero());
    } else {
        rb->set_constraints(engine::RigidbodyConstraints::FreezeRotationZ);
        rb->set_centerOfMass(bikeSetting.shiftCentre);
    }
    ReadInput();

    for (auto& light : bikeLights.brakeLights)
        if (engine::Light* l = light.get())
            l->intensity = Mathf::Lerp(l->intensity, (accel < 0.0f || speed < 1.0f) ? 8.0f : 0.0f, 0.1f);

    // The brake lights above and the gearbox need accel as the rider gave it, so both come before
    // the sign flip below.
    if (bikeSetting.automaticGear) AutomaticGearBox();
    if (speed < 1.0f) Backward = true;
    const std::vector<float>& gears = bikeSetting.gears;
    if (gears.empty()) return;
    if (currentGear != 0) Backward = false;
    // In reverse the pedals swap meaning: pulling back becomes positive accel and drives, pushing
    // forward becomes negative and brakes. gears[0] has to be negative for this: -4 makes it act
    // below speed 40.
    if (currentGear == 0 && Backward && speed < gears[0] * -10.0f) accel = -accel;

    // Closes a tenth of the gap to 5500 * accel per step: from 0 at full throttle 550, then 1045.
    wantedRPM = 5500.0f * accel * 0.1f + wantedRPM * 0.9f;

    float rpmSum = 0.0f;
    int rpmCount = 0;
    bool airborneApplied = false;
    for (int i = 0; i < 2; ++i) WheelStep(i, dt, rpmSum, rpmCount, airborneApplied);

    const float avg = rpmCount > 1 ? rpmSum / static_cast<float>(rpmCount) : rpmSum;
    const int gearIndex = Mathf::Clamp(currentGear, 0, static_cast<int>(gears.size()) - 1);
    const float g = gears[static_cast<std::size_t>(gearIndex)];
    // Engine speed lags behind the wheel: from 1000, with the wheel at 500 RPM and a ratio of 4,
    // it becomes 950 + 100 = 1050. Above 5500 it falls back to 5200, so it bounces at the top.
    motorRPM = 0.95f * motorRPM + 0.05f * Mathf::Abs(avg * g);
    if (motorRPM > 5500.0f) motorRPM = 5200.0f;
    const float e = efficiencyTable[static_cast<std::size_t>(EfficiencyIndex())];

    // Steering narrows with speed: with maxSteerAngle 30, full lock is 30 degrees up to speed 30
    // and 15 at speed 60. The rear wheel has maxSteer 0 and stays straight.
    const float steerAngle =
        steer / Mathf::Clamp(speed / bikeSetting.maxSteerAngle, 1.0f, bikeSetting.maxSteerAngle);
    for (WheelComponent& w : wheels) {
        engine::WheelCollider* col = w.collider.get();
        if (!col) continue;
        if (w.drive) {
            if (Mathf::Abs(col->rpm()) > Mathf::Abs(wantedRPM) || brake || accel == 0.0f || NeutralGear) {
                col->motorTorque = 0.0f;
            } else if ((speed < bikeSetting.LimitForwardSpeed && currentGear > 0) ||
                       (speed < bikeSetting.LimitBackwardSpeed && currentGear == 0)) {
                // Keeping 90% of the previous torque smooths the drive; under constant conditions
                // it settles at ten times g * curTorque * e. The sign of g sets the direction, so
                // a negative reverse ratio drives backwards.
                col->motorTorque = col->motorTorque * 0.9f + g * curTorque * e;
            } else {
                col->motorTorque = 0.0f;
                // This brake holds until WheelStep rewrites the rear wheel's brakeTorque on the
                // next step.
                col->brakeTorque = 2000.0f;
            }
        }
        col->steerAngle = steerAngle * w.maxSteer;
    }
    EngineSound();
}

void BikeControl::OnCollisionEnter(const engine::Collision&) { Play(bikeSounds.lowCrash); }

}  // namespace game

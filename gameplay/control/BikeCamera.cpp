/*
 * Places a camera around the ridden bike each frame, fills the bike's HUD and passes input on to
 * its BikeControl. Update is the hub: it looks the bike up, handles keys and HUD, then picks one
 * placement by priority (crash view, manual rotation, fixed view, chase) and stops at the first
 * that applies. OnEnable takes the rider and the fixed views from the bike, so target has to be
 * set before the component is enabled. desiredPosition and desiredRotation keep the last chosen
 * pose for callers; a crash leaves them unchanged.
 */
#include "gameplay/control/BikeCamera.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/models/Camera.h"
#include "engine/ui/Input.h"
#include "gameplay/control/BikeControl.h"
#include "gameplay/control/PoliceLights.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void BikeCamera::BikeUIClass::Reflect(engine::TypeBuilder<BikeUIClass>& t) {
    t.Field("tachometerNeedle", &BikeUIClass::tachometerNeedle)
        .Field("barShiftGUI", &BikeUIClass::barShiftGUI)
        .Field("speedText", &BikeUIClass::speedText)
        .Field("GearText", &BikeUIClass::GearText);
}

void BikeCamera::Reflect(engine::TypeBuilder<BikeCamera>& t) {
    t.Field("target", &BikeCamera::target)
        .Field("BikerMan", &BikeCamera::BikerMan)
        .Field("smooth", &BikeCamera::smooth)
        .Field("distance", &BikeCamera::distance)
        .Field("height", &BikeCamera::height)
        .Field("Angle", &BikeCamera::Angle)
        .Field("BikeUI", &BikeCamera::BikeUI)
        .Field("m_LeaveBikeBtn", &BikeCamera::m_LeaveBikeBtn)
        .Field("lineOfSightMask", &BikeCamera::lineOfSightMask)
        .Field("Switch", &BikeCamera::Switch)
        .Field("gearst", &BikeCamera::gearst)
        .Field("thisAngle", &BikeCamera::thisAngle)
        .Field("restTime", &BikeCamera::restTime)
        .Field("PLValue", &BikeCamera::PLValue)
        .Field("manualYaw", &BikeCamera::manualYaw)
        .Field("manualPitch", &BikeCamera::manualPitch)
        .Field("manualControl", &BikeCamera::manualControl)
        .Method("BikeAccelForward", &BikeCamera::BikeAccelForward)
        .Method("BikeAccelBack", &BikeCamera::BikeAccelBack)
        .Method("BikeSteer", &BikeCamera::BikeSteer)
        .Method("BikeHandBrake", &BikeCamera::BikeHandBrake)
        .Method("BikeShift", &BikeCamera::BikeShift)
        .Method("CameraSwitch", &BikeCamera::CameraSwitch)
        .Method("PoliceLightSwitch", &BikeCamera::PoliceLightSwitch)
        .Method("RestBike", &BikeCamera::RestBike);
}
ENGINE_REGISTER_COMPONENT(BikeCamera);

// Refreshes bikeScript and myRigidbody together, so a changed target takes effect at the next
// call. ShowBikeUI reads bikeScript directly and relies on Update having called this first.
BikeControl* BikeCamera::Bike() {
    engine::Transform* t = target.get();
    if (!t) return nullptr;
    bikeScript.reset(t->GetComponent<BikeControl>());
    myRigidbody.reset(t->GetComponent<engine::Rigidbody>());
    return bikeScript.get();
}

// ---------------------------------------------------------------- relays of the on-screen controls

void BikeCamera::BikeAccelForward(float amount) {
    if (BikeControl* b = Bike()) b->accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
    if (BikeControl* b = Bike()) b->accelBack = amount;
}
void BikeCamera::BikeSteer(float amount) {
    if (BikeControl* b = Bike()) b->steerAmount = amount;
}
// Unlike the pedals and steering, brake and shift go straight into the state BikeControl works
// with. Its touch mode leaves them as set here, while its keyboard mode overwrites them on each
// physics step.
void BikeCamera::BikeHandBrake(bool HBrakeing) {
    if (BikeControl* b = Bike()) b->brake = HBrakeing;
}
void BikeCamera::BikeShift(bool Shifting) {
    if (BikeControl* b = Bike()) b->shift = Shifting;
}

// Switch is 0 for the chase view and n for the nth fixed view, hence the test with > and not >=:
// with two views it runs 0, 1, 2, 0.
void BikeCamera::CameraSwitch() {
    Switch += 1;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void BikeCamera::PoliceLightSwitch() {
    engine::Transform* t = target.get();
    PoliceLights* lights = t ? t->GetComponent<PoliceLights>() : nullptr;
    if (!lights) return;
    PLValue += 1;
    if (PLValue == 2) PLValue = 0;
    lights->activeLight = PLValue == 1;
}

// restTime is a cooldown that Update counts down, so the push cannot be repeated for two seconds.
// The bike is levelled to the camera's yaw, not its own: with the camera at yaw 90 it ends at
// pitch 0, yaw 90, roll 0.
void BikeCamera::RestBike() {
    if (restTime != 0.0f) return;
    Bike();
    engine::Rigidbody* rb = myRigidbody.get();
    if (!rb) return;
    rb->AddForce(Vector3(0.0f, 500000.0f, 0.0f));
    rb->MoveRotation(Quaternion::Euler(0.0f, transform()->eulerAngles().y, 0.0f));
    restTime = 2.0f;
}

// Both angles are absolute and in degrees, not increments, and Update applies them without
// smoothing until DisableManualControl is called.
void BikeCamera::SetManualRotation(float yaw, float pitch) {
    manualYaw = yaw;
    manualPitch = pitch;
    manualControl = true;
}

void BikeCamera::SetCameraState(Vector3 pos, Quaternion rot) {
    transform()->SetPositionAndRotation(pos, rot);
}

void BikeCamera::SaveInitialState() {
    initialPositon = transform()->position();
    initialRotation = transform()->rotation();
}

void BikeCamera::LoadInitialState() {
    const std::size_t view = static_cast<std::size_t>(Switch);
    if (view >= cameraSwitchView.size() || !cameraSwitchView[view]) return;
    desiredPosition = cameraSwitchView[view]->position();
    desiredRotation = cameraSwitchView[view]->rotation();
    transform()->set_position(desiredPosition);
    transform()->set_rotation(
        Quaternion::Lerp(transform()->rotation(), desiredRotation, engine::Time::deltaTime * 5.0f));
}

// ---------------------------------------------------------------- lifecycle

void BikeCamera::OnEnable() {
    Switch = 0;
    BikeControl* bike = Bike();
    if (!bike) return;
    // Update does not refresh these copies, so after a change of target they still belong to the
    // old bike until the component is enabled again.
    BikerMan = bike->bikeSetting.bikerMan;
    cameraSwitchView = bike->bikeSetting.cameraSwitchView;
    LoadInitialState();
}

void BikeCamera::Start() { SaveInitialState(); }

// Triggers (zones, entry boxes) never pull the camera in.
float BikeCamera::AdjustLineOfSight(Vector3 from, Vector3 direction) const {
    // The ray runs backwards from the pivot above the bike, so the result is how far back the
    // camera may sit: with distance 5 and a wall 3.2 away it is 3.2, with no hit 5.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, direction, hit, distance, lineOfSightMask,
                                 engine::QueryTriggerInteraction::Ignore))
        return hit.distance;
    return distance;
}

void BikeCamera::ShowBikeUI() {
    BikeControl* bike = bikeScript.get();
    if (!bike) return;
    gearst = bike->currentGear;
    if (engine::Text* t = BikeUI.speedText.get()) t->text = std::to_string(static_cast<int>(bike->speed));
    engine::Text* gear = BikeUI.GearText.get();
    auto showGear = [gear](const std::string& text, engine::Color colour) {
        if (!gear) return;
        gear->text = text;
        gear->color = colour;
    };
    const engine::Color white(1, 1, 1, 1), red(1, 0, 0, 1), green(0, 1, 0, 1);
    engine::GameObject* leave = m_LeaveBikeBtn.get();
    // With an automatic box the label follows motion as well as gear: at speed 1 or less it is N
    // in whatever gear. A manual box is tested for NeutralGear first, because gear 0 stands for
    // both neutral and reverse.
    if (bike->bikeSetting.automaticGear) {
        if (gearst >= 1 && bike->speed > 1.0f) {
            showGear(std::to_string(gearst), green);
            if (leave) leave->SetActive(false);
        } else if (bike->speed > 1.0f) {
            showGear("R", red);
        } else {
            showGear("N", white);
            if (leave) leave->SetActive(true);
        }
    } else if (bike->NeutralGear) {
        showGear("N", white);
    } else if (gearst == 0) {
        showGear("R", red);
    } else {
        showGear(std::to_string(gearst), green);
    }
    // At 1000 RPM this is 1000 / 20 - 90 = -40, which turns the needle to 40; from 3600 RPM on the
    // clamp holds it at 90 and the needle stays put.
    thisAngle = Mathf::Clamp(bike->motorRPM / 20.0f - 90.0f, -180.0f, 90.0f);
    if (engine::Image* needle = BikeUI.tachometerNeedle.get())
        needle->transform()->set_rotation(Quaternion::Euler(0.0f, 0.0f, -thisAngle));
    if (engine::Image* bar = BikeUI.barShiftGUI.get()) bar->set_fillAmount(bike->powerShift / 100.0f);
}

void BikeCamera::Update() {
    engine::Transform* t = target.get();
    if (!t) return;
    BikeControl* bike = Bike();
    if (!bike) return;
    const float dt = engine::Time::deltaTime;
    if (engine::Input::GetKeyDown("g")) RestBike();
    if (engine::Input::GetKeyDown("e")) PoliceLightSwitch();
    if (restTime != 0.0f) restTime = Mathf::MoveTowards(restTime, 0.0f, dt);
    ShowBikeUI();
    // The view widens by one degree per 10 units of speed: 75 at speed 150, and 90 from speed 300
    // on.
    if (auto* cam = GetComponent<engine::Camera>())
        cam->fieldOfView = Mathf::Clamp(bike->speed / 10.0f + 60.0f, 60.0f, 90.0f);
    if (engine::Input::GetKeyDown("c")) CameraSwitch();

    engine::Transform* self = transform();
    // The camera keeps its place and just turns after the thrown rider. The length test avoids
    // asking for a look rotation along a zero vector.
    if (bike->crash) {
        if (engine::Transform* rider = BikerMan.get()) {
            const Vector3 look = rider->position() - self->position();
            if (look.sqrMagnitude() > 0.0f) self->set_rotation(Quaternion::LookRotation(look));
        }
        return;
    }
    const Vector3 pivot = t->position() + Vector3(0.0f, height, 0.0f);
    if (manualControl) {
        const Quaternion rot = Quaternion::Euler(manualPitch, manualYaw, 0.0f);
        const Vector3 back = rot * Vector3(0.0f, 0.0f, -1.0f);
        desiredPosition = pivot + back * AdjustLineOfSight(pivot, back);
        desiredRotation = rot;
        self->SetPositionAndRotation(desiredPosition, rot);
        return;
    }
    // The index is Switch - 1 because 0 means chase. An empty view reference fails this test too,
    // and control falls through to the chase view.
    if (Switch != 0 && static_cast<std::size_t>(Switch - 1) < cameraSwitchView.size() &&
        cameraSwitchView[static_cast<std::size_t>(Switch - 1)]) {
        engine::Transform* view = cameraSwitchView[static_cast<std::size_t>(Switch - 1)].get();
        desiredPosition = view->position();
        desiredRotation = view->rotation();
        self->SetPositionAndRotation(desiredPosition,
                                     Quaternion::Lerp(self->rotation(), desiredRotation, dt * 5.0f));
        return;
    }
    // yVelocity carries the smoothing speed from frame to frame, so it has to persist between
    // calls. Smoothing starts from the camera's current yaw, so coming back from another view
    // swings round instead of snapping.
    const float yaw =
        Mathf::SmoothDampAngle(self->eulerAngles().y, t->eulerAngles().y, yVelocity, smooth, dt);
    desiredRotation = Quaternion::Euler(Angle, yaw, 0.0f);
    const Vector3 back = desiredRotation * Vector3(0.0f, 0.0f, -1.0f);
    desiredPosition = pivot + back * AdjustLineOfSight(pivot, back);
    self->SetPositionAndRotation(desiredPosition, desiredRotation);
}

}  // namespace game

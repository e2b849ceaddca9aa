/*
 * Decides each frame whether the rider is riding or lying as a ragdoll, and feeds his animator
 * from the bike's state. Awake looks up the components and remembers the seated pose; Update
 * counts timer down, runs Probe, and seats him while timer is zero. A crash travels through shared
 * state: Probe sets timer and BikeControl's crash flag, and Seat clears the flag once the timer
 * has run out. The animator is off in between, which also stops OnAnimatorIK and the later half of
 * Update.
 */
#include "gameplay/control/BikeAnimation.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/models/Animator.h"
#include "engine/models/Audio.h"
#include "gameplay/control/BikeControl.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace game {

using engine::Mathf;
using engine::Vector3;

void BikeAnimation::IKPointsClass::Reflect(engine::TypeBuilder<IKPointsClass>& t) {
    t.Field("rightHand", &IKPointsClass::rightHand)
        .Field("leftHand", &IKPointsClass::leftHand)
        .Field("rightFoot", &IKPointsClass::rightFoot)
        .Field("leftFoot", &IKPointsClass::leftFoot)
        .Field("hips", &IKPointsClass::hips);
}

void BikeAnimation::Reflect(engine::TypeBuilder<BikeAnimation>& t) {
    t.Field("ikActive", &BikeAnimation::ikActive)
        .Field("RestTime", &BikeAnimation::RestTime)
        .Field("IKPoints", &BikeAnimation::IKPoints)
        .Field("myBike", &BikeAnimation::myBike)
        .Field("player", &BikeAnimation::player)
        .Field("eventPoint", &BikeAnimation::eventPoint)
        .Field("crashSound", &BikeAnimation::crashSound)
        .Field("timer", &BikeAnimation::timer)
        .Field("steer", &BikeAnimation::steer)
        .Field("speed", &BikeAnimation::speed)
        .Field("grounded", &BikeAnimation::grounded);
}
ENGINE_REGISTER_COMPONENT(BikeAnimation);

void BikeAnimation::DisableRagdoll(bool active) {
    engine::Transform* rider = player.get();
    if (!rider) return;
    for (engine::Rigidbody* rb : rider->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true))
        rb->set_isKinematic(!active);
    for (engine::Collider* c : rider->gameObject()->GetComponentsInChildren<engine::Collider>(true))
        c->set_enabled(active);
}

void BikeAnimation::Awake() {
    if (engine::Transform* bike = myBike.get()) {
        BikeScript.reset(bike->GetComponent<BikeControl>());
        bikeRigidbody.reset(bike->GetComponent<engine::Rigidbody>());
    }
    if (engine::Transform* rider = player.get()) {
        animator.reset(rider->GetComponent<engine::Animator>());
        // This pose is relative to the parent he has now, and Seat applies it under
        // bikeSetting.MainBody, so the two agree only if he starts as a child of MainBody.
        myPosition = rider->localPosition();
        myRotation = rider->localRotation();
    }
    // The rider starts seated: a ragdoll switched on inside the bike's own hull before the first frame
    // seats him would throw the bike into the air.
    DisableRagdoll(false);
    // A city without a "Spawner" layer has nothing to leave out: the probe sees every layer.
    const int spawner = engine::LayerMask::NameToLayer("Spawner");
    layerMask = spawner >= 0 ? ~(1 << spawner) : ~0;
}

void BikeAnimation::Probe() {
    BikeControl* bike = BikeScript.get();
    engine::Transform* point = eventPoint.get();
    if (!bike || !point) return;
    // In the air the probe dips about 14 degrees below forward (atan of 0.25 / 1), so it can meet
    // the ground ahead of a falling bike.
    const Vector3 dir =
        bike->grounded ? point->forward() : point->TransformDirection(Vector3(0.0f, -0.25f, 1.0f));
    engine::RaycastHit hit;
    // Triggers (zones, entry boxes) are not obstacles.
    if (!engine::Physics::Raycast(point->position(), dir, hit, 1.0f, layerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    if (bike->speed <= 50.0f || !hit.collider) return;
    engine::Transform* hitRoot = hit.collider->transform()->root();
    // Once the rider is unparented his root and the bike's can differ, so both are excluded;
    // otherwise the probe could take the bike itself for an obstacle.
    if (hitRoot == transform()->root() || (myBike && hitRoot == myBike->root())) return;
    // The parent test makes the sound and the unparenting happen once per crash. A probe that
    // still hits on later frames just repeats the steps below, which sets timer back to RestTime,
    // so the rest counts from the last such hit.
    if (engine::Transform* rider = player.get(); rider && rider->parent()) {
        if (engine::AudioSource* s = crashSound.get()) s->Play();
        rider->SetParent(nullptr, true);
    }
    DisableRagdoll(true);
    if (engine::Animator* a = animator.get()) a->set_enabled(false);
    bike->crash = true;
    timer = RestTime;
}

// Runs on each frame with timer at zero, not just at the end of a crash, so its steps have to bear
// repeating. The push and the levelling sit behind the crash flag and happen once.
void BikeAnimation::Seat() {
    BikeControl* bike = BikeScript.get();
    if (engine::Animator* a = animator.get()) a->set_enabled(true);
    DisableRagdoll(false);
    engine::Transform* rider = player.get();
    if (rider && bike && bike->bikeSetting.MainBody) {
        rider->SetParent(bike->bikeSetting.MainBody.get(), false);
        rider->set_localPosition(myPosition);
        rider->set_localRotation(myRotation);
    }
    if (bike && bike->crash) {
        if (engine::Rigidbody* rb = bikeRigidbody.get()) {
            rb->AddForce(Vector3(0.0f, 10000.0f, 0.0f));
            rb->MoveRotation(engine::Quaternion::Euler(0.0f, transform()->eulerAngles().y, 0.0f));
        }
        bike->crash = false;
    }
}

void BikeAnimation::Update() {
    const float dt = engine::Time::deltaTime;
    if (timer != 0.0f) timer = Mathf::MoveTowards(timer, 0.0f, dt);
    Probe();
    // Probe has to come first: a fresh hit has just set timer to RestTime, so Seat is skipped and
    // the crash flag survives for BikeControl to act on.
    if (timer == 0.0f) Seat();
    engine::Animator* a = animator.get();
    BikeControl* bike = BikeScript.get();
    if (!a || !a->enabled() || !bike) return;
    if (bike->speed > 50.0f && grounded)
        steer = bike->steer;
    else
        steer = Mathf::MoveTowards(steer, 0.0f, dt * 10.0f);
    if (bike->grounded) {
        grounded = true;
        groundedTime = 2.0f;
    } else {
        // The ground state lingers: groundedTime falls from 2 at 10 a second, so contact must be
        // missing for about 0.2 seconds before the animator sees the bike airborne. Small bumps do
        // not flicker the pose.
        groundedTime = Mathf::MoveTowards(groundedTime, 0.0f, dt * 10.0f);
        if (groundedTime == 0.0f) grounded = false;
    }
    speed = (bike->currentGear <= 0 && bike->Backward) ? -bike->speed : bike->speed;
    a->SetFloat("speed", speed);
    a->SetFloat("right", steer);
    a->SetBool("grounded", grounded);
}

// The pins depend on the signed speed from Update. At a standstill both hands and the right foot
// are pinned and the left foot is free; above 1 all four are pinned; reversing at 5 gives -5,
// which leaves just the left hand.
void BikeAnimation::OnAnimatorIK(int) {
    engine::Animator* a = animator.get();
    if (!a || !a->enabled() || !ikActive) return;
    using G = engine::AvatarIKGoal;
    for (G g : {G::RightHand, G::LeftHand, G::RightFoot, G::LeftFoot}) {
        a->SetIKPositionWeight(g, 1.0f);
        a->SetIKRotationWeight(g, 1.0f);
    }
    auto pin = [a](G goal, const engine::Ref<engine::Transform>& point) {
        if (const engine::Transform* p = point.get()) {
            a->SetIKPosition(goal, p->position());
            a->SetIKRotation(goal, p->rotation());
        }
    };
    pin(G::LeftHand, IKPoints.leftHand);
    if (speed > -1.0f) {
        pin(G::RightHand, IKPoints.rightHand);
        pin(G::RightFoot, IKPoints.rightFoot);
    }
    if (speed > 1.0f) pin(G::LeftFoot, IKPoints.leftFoot);
    if (engine::Transform* hips = IKPoints.hips.get())
        hips->set_localRotation(hips->localRotation() * engine::Quaternion::Euler(2.0f, 0.0f, 0.0f));
}

}  // namespace game

/*
 * Turns the stick axes into a ground move each frame and writes it straight to the transform. The
 * wish direction comes from the camera's heading, raycasts shorten the move on each ground axis,
 * and a ray downwards sets the height. The distance left after blocking gives speed_, which
 * decides whether the animator sees any motion. Facing follows the wish instead, so a character
 * sliding along a wall keeps looking where it is steered.
 */
#include "packages/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/models/Animator.h"
#include "engine/ui/Input.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"

namespace platform {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;

void ThirdPersonCharacter::Reflect(engine::TypeBuilder<ThirdPersonCharacter>& t) {
    t.Field("cameraTransform", &ThirdPersonCharacter::cameraTransform)
        .Field("animator", &ThirdPersonCharacter::animator)
        .Field("walkSpeed", &ThirdPersonCharacter::walkSpeed)
        .Field("runSpeed", &ThirdPersonCharacter::runSpeed)
        .Field("runKey", &ThirdPersonCharacter::runKey)
        .Field("alwaysRun", &ThirdPersonCharacter::alwaysRun)
        .Field("turnSpeed", &ThirdPersonCharacter::turnSpeed)
        .Field("radius", &ThirdPersonCharacter::radius)
        .Field("stepHeight", &ThirdPersonCharacter::stepHeight)
        .Field("obstacleMask", &ThirdPersonCharacter::obstacleMask);
}
ENGINE_REGISTER_COMPONENT(ThirdPersonCharacter);

namespace {

// Unit heading of v over the ground. A nearly vertical vector gives exact zero instead of a
// blown-up remnant, and Update tests for that zero.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v.sqrMagnitude() > 1e-8f ? v.normalized() : Vector3::zero();
}

}  // namespace

void ThirdPersonCharacter::Update() {
    const float h = engine::Mathf::Clamp(engine::Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    const float v = engine::Mathf::Clamp(engine::Input::GetAxis("Vertical"), -1.0f, 1.0f);
    Vector3 forward = Vector3::forward(), right = Vector3::right();
    if (engine::Transform* cam = cameraTransform.get()) {
        forward = Flat(cam->forward());
        right = Flat(cam->right());
        if (forward == Vector3::zero()) forward = Flat(cam->up());  // looking straight down
    }
    Vector3 wish = forward * v + right * h;
    // Clamping the length keeps diagonals from being faster: axes of 1 and 1 make 1.41, held to 1.
    // Half a push stays 0.5 and halves the speed.
    const float stick = engine::Mathf::Clamp01(wish.magnitude());
    wish = stick > 0.0f ? wish.normalized() : Vector3::zero();
    // An empty runKey switches the key off, leaving alwaysRun as the only way to run.
    const bool running = alwaysRun || (!runKey.empty() && engine::Input::GetKey(runKey));
    const float wanted = stick * (running ? runSpeed : walkSpeed);
    const float dt = engine::Time::deltaTime;

    engine::Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 step = wish * (wanted * dt);
    // Obstacles at knee and chest height, met one ground axis at a time: the part of the move into a
    // wall stops a radius short of it and the part along it goes on, so the walk slides round corners.
    auto clear = [&](Vector3 from, Vector3 dir, float length) {
        // The rays reach a radius past the move, so a wall that would end up too close is noticed.
        // With radius 0.4 and a move of 0.1, a hit at 0.45 leaves 0.05; a hit at 0.3 leaves 0, not
        // a push backwards.
        RaycastHit hit;
        float room = length;
        // The lower ray runs just above stepHeight, so it passes over a low step and the ground
        // ray below can lift the character onto it.
        for (float height : {stepHeight + 0.05f, 1.2f})
            if (Physics::Raycast(from + Vector3(0.0f, height, 0.0f), dir, hit, length + radius, obstacleMask,
                                 QueryTriggerInteraction::Ignore))
                room = std::min(room, std::max(0.0f, hit.distance - radius));
        return room;
    };
    Vector3 moved = pos;
    for (Vector3 axis : {Vector3::right(), Vector3::forward()}) {
        const float along = Vector3::Dot(step, axis);
        if (along == 0.0f) continue;
        const Vector3 dir = axis * (along > 0.0f ? 1.0f : -1.0f);
        // The second axis is tested from where the first one ended, so its rays start from the
        // position the character will really have.
        moved = moved + dir * clear(moved, dir, std::fabs(along));
    }
    step = moved - pos;
    pos = pos + step;
    // The ground below, found from a step's height above the feet.
    RaycastHit ground;
    // The ray starts stepHeight + 0.5 above the feet and is stepHeight + 3 long, so it reaches 2.5
    // below them. Without a hit the height stays as it was.
    if (Physics::Raycast(pos + Vector3(0.0f, stepHeight + 0.5f, 0.0f), Vector3::down(), ground, stepHeight + 3.0f,
                         obstacleMask, QueryTriggerInteraction::Ignore))
        pos.y = ground.point.y;
    // Uses the shortened step, so walking head-on into a wall reads 0; a frame of no time must not
    // divide.
    speed_ = dt > 0.0f ? Vector3(step.x, 0.0f, step.z).magnitude() / dt : 0.0f;
    t->set_position(pos);
    if (wish != Vector3::zero()) {
        const Quaternion target = Quaternion::LookRotation(wish, Vector3::up());
        t->set_rotation(Quaternion::RotateTowards(t->rotation(), target, turnSpeed * dt));
    }
    if (engine::Animator* a = animator.get()) {
        // Full stick gives 1 running and 0.5 walking; a blocked character gets 0 even while the
        // stick is held.
        const float forwardParam = running ? stick : stick * 0.5f;
        a->SetFloat("Forward", speed_ > 0.01f ? forwardParam : 0.0f);
    }
}

// Update stops with the component, so the last speed and walk animation would otherwise stay on.
void ThirdPersonCharacter::OnDisable() {
    speed_ = 0.0f;
    if (engine::Animator* a = animator.get()) a->SetFloat("Forward", 0.0f);
}

}  // namespace platform

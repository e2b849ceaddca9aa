/*
 * Connects a wheel component to the physics world that simulates it. Enabling adds the wheel to
 * the current engine's PhysicsSystem and disabling removes it. The queries in between hold no
 * results of their own: each looks up the world afresh and asks it by wheel id, falling back to a
 * default when there is no id or no system.
 */
#include "physics/WheelCollider.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "physics/PhysicsSystem.h"

namespace engine {

void WheelCollider::Reflect(TypeBuilder<WheelCollider>& t) {
    t.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}
ENGINE_REGISTER_COMPONENT(WheelCollider);

WheelCollider::WheelCollider() {
    // The span from center to the end of steerAngle must equal kFieldBytes, as the per-step check
    // compares it as one block. A field added there needs the constant changed too.
    assert(reinterpret_cast<const std::byte*>(&steerAngle + 1) -
               reinterpret_cast<const std::byte*>(&center) ==
           static_cast<std::ptrdiff_t>(kFieldBytes));
}

namespace {
const PhysicsWorld* WorldOf(const WheelCollider* w) {
    // Tested before the system lookup, so callers that get a world also hold an id other than
    // kInvalidId.
    if (w->wheelId() == kInvalidId) return nullptr;
    PhysicsSystem* s = PhysicsSystem::Find(Engine::Current());
    return s ? &s->world() : nullptr;
}
}  // namespace

void WheelCollider::OnEnable() { PhysicsSystem::Of(Engine::Current()).AddWheel(this); }

void WheelCollider::OnDisable() {
    // Find can return null, and then there is nothing to remove the wheel from.
    if (PhysicsSystem* s = PhysicsSystem::Find(Engine::Current())) s->RemoveWheel(this);
}

float WheelCollider::rpm() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetRpm(id_) : 0.0f;
}

bool WheelCollider::isGrounded() const {
    const PhysicsWorld* w = WorldOf(this);
    return w && w->IsGrounded(id_);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    const PhysicsWorld* w = WorldOf(this);
    WheelGroundHit h;
    // On failure the caller's hit is left untouched.
    if (!w || !w->GetGroundHit(id_, h)) return false;
    hit.collider = PhysicsSystem::Of(Engine::Current()).ColliderOf(h.collider);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.forwardDir = h.forwardDir;
    hit.sidewaysDir = h.sidewaysDir;
    hit.force = h.force;
    hit.forwardSlip = h.forwardSlip;
    hit.sidewaysSlip = h.sidewaysSlip;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (const PhysicsWorld* w = WorldOf(this)) {
        w->GetWorldPose(id_, position, rotation);
        return;
    }
    // Without a world the pose is the mount point and the object's own rotation, with no
    // suspension travel, steer or spin.
    position = transform()->TransformPoint(center);
    rotation = transform()->rotation();
}

float WheelCollider::sprungMass() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetSprungMass(id_) : 0.0f;
}

}  // namespace engine

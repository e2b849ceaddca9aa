/*
 * Connects a component's plain fields and calls to the body that the physics world holds for it.
 * Enabling and disabling hand the component to the physics system, and the body's id decides
 * whether later calls reach the world. Setters for the plain fields store the value first, then
 * pass it on and note it as applied if the body is in the world. Velocities, mass properties and
 * forces have no field here, so outside the world writes to them are dropped and reads give a
 * fallback: zero, or the Transform's pose.
 */
#include "physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("interpolation", &Rigidbody::interpolation)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Dump([](const Rigidbody& r, nlohmann::json& out) {
            // Velocities are not fields, so the dump asks the world for them; a body outside it
            // shows zeros.
            Vector3 v = r.velocity(), w = r.angularVelocity();
            out["velocity"] = {v.x, v.y, v.z};
            out["angularVelocity"] = {w.x, w.y, w.z};
        });
}
ENGINE_REGISTER_COMPONENT(Rigidbody);

namespace {
// The world while the body is in it, else null.
PhysicsWorld* WorldOf(const Rigidbody* rb) {
    // The id is tested first, so an inactive body costs no system lookup. Callers must still test
    // the result, since the system itself may be absent.
    if (rb->bodyId() == kInvalidId) return nullptr;
    PhysicsSystem* s = PhysicsSystem::Find(Engine::Current());
    return s ? &s->world() : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() { PhysicsSystem::Of(Engine::Current()).AddRigidbody(this); }

void Rigidbody::OnDisable() {
    // Unlike OnEnable, this accepts that there is no system, in which case there is nothing to
    // leave.
    if (PhysicsSystem* s = PhysicsSystem::Find(Engine::Current())) s->RemoveRigidbody(this);
}

void Rigidbody::set_mass(float m) {
    mass = m;
    // The comma puts both actions under the if, so the applied copy changes only when the world
    // was given the value. After set_mass(5) in the world both read 5, and a later direct write of
    // 8 differs from the applied 5 and is noticed; outside the world only the field changes.
    if (PhysicsWorld* w = WorldOf(this)) w->SetMass(id_, m), appliedMass_ = m;
}
void Rigidbody::set_drag(float d) {
    drag = d;
    if (PhysicsWorld* w = WorldOf(this)) w->SetDrag(id_, d), appliedDrag_ = d;
}
void Rigidbody::set_angularDrag(float d) {
    angularDrag = d;
    if (PhysicsWorld* w = WorldOf(this)) w->SetAngularDrag(id_, d), appliedAngularDrag_ = d;
}
void Rigidbody::set_useGravity(bool g) {
    useGravity = g;
    if (PhysicsWorld* w = WorldOf(this)) w->SetUseGravity(id_, g), appliedGravity_ = g;
}
void Rigidbody::set_isKinematic(bool k) {
    isKinematic = k;
    if (PhysicsWorld* w = WorldOf(this)) w->SetKinematic(id_, k), appliedKinematic_ = k;
}
void Rigidbody::set_constraints(RigidbodyConstraints c) {
    constraints = c;
    if (PhysicsWorld* w = WorldOf(this)) w->SetConstraints(id_, c), appliedConstraints_ = c;
}
void Rigidbody::set_interpolation(RigidbodyInterpolation i) {
    interpolation = i;
    if (PhysicsWorld* w = WorldOf(this)) w->SetInterpolation(id_, i), appliedInterpolation_ = i;
}
void Rigidbody::set_maxAngularVelocity(float v) {
    maxAngularVelocity = v;
    if (PhysicsWorld* w = WorldOf(this)) w->SetMaxAngularVelocity(id_, v), appliedMaxAngular_ = v;
}

Vector3 Rigidbody::velocity() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetVelocity(id_) : Vector3{};
}
void Rigidbody::set_velocity(Vector3 v) {
    if (PhysicsWorld* w = WorldOf(this)) w->SetVelocity(id_, v);
}
Vector3 Rigidbody::angularVelocity() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetAngularVelocity(id_) : Vector3{};
}
void Rigidbody::set_angularVelocity(Vector3 v) {
    if (PhysicsWorld* w = WorldOf(this)) w->SetAngularVelocity(id_, v);
}
Vector3 Rigidbody::centerOfMass() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetCenterOfMass(id_) : Vector3{};
}
void Rigidbody::set_centerOfMass(Vector3 local) {
    // Nothing is kept in the component, so a centre set while the body is outside the world is
    // lost.
    if (PhysicsWorld* w = WorldOf(this)) w->SetCenterOfMass(id_, local);
}
void Rigidbody::ResetCenterOfMass() {
    if (PhysicsWorld* w = WorldOf(this)) w->ResetCenterOfMass(id_);
}
Vector3 Rigidbody::worldCenterOfMass() const {
    const PhysicsWorld* w = WorldOf(this);
    // The fallback is the Transform's position, with no centre of mass offset.
    return w ? w->GetWorldCenterOfMass(id_) : transform()->position();
}
Vector3 Rigidbody::inertiaTensor() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetInertiaTensor(id_) : Vector3{};
}
void Rigidbody::set_inertiaTensor(Vector3 d) {
    if (PhysicsWorld* w = WorldOf(this)) w->SetInertiaTensor(id_, d);
}
void Rigidbody::ResetInertiaTensor() {
    if (PhysicsWorld* w = WorldOf(this)) w->ResetInertiaTensor(id_);
}

Vector3 Rigidbody::position() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetPosition(id_) : transform()->position();
}
void Rigidbody::set_position(Vector3 p) {
    // Goes through the system instead of the world because the Transform must move with the body.
    // The null argument stands for the rotation, which is not being set.
    if (PhysicsSystem* s = PhysicsSystem::Find(Engine::Current()); s && id_ != kInvalidId)
        s->Teleport(this, &p, nullptr);
    else
        transform()->set_position(p);
}
Quaternion Rigidbody::rotation() const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetRotation(id_) : transform()->rotation();
}
void Rigidbody::set_rotation(Quaternion q) {
    if (PhysicsSystem* s = PhysicsSystem::Find(Engine::Current()); s && id_ != kInvalidId)
        s->Teleport(this, nullptr, &q);
    else
        transform()->set_rotation(q);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
    const PhysicsWorld* w = WorldOf(this);
    return w ? w->GetPointVelocity(id_, p) : Vector3{};
}
Vector3 Rigidbody::GetRelativePointVelocity(Vector3 local) const {
    const PhysicsWorld* w = WorldOf(this);
    if (!w) return {};
    // The local point is rotated and then offset, without the Transform's scale: for an unrotated
    // body at (10, 0, 0), local (0, 0, 2) becomes world (10, 0, 2).
    return w->GetPointVelocity(id_, w->GetPosition(id_) + w->GetRotation(id_) * local);
}

void Rigidbody::AddForce(Vector3 f, ForceMode m) {
    if (PhysicsWorld* w = WorldOf(this)) w->AddForce(id_, f, m);
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode m) {
    if (PhysicsWorld* w = WorldOf(this)) w->AddRelativeForce(id_, f, m);
}
void Rigidbody::AddTorque(Vector3 t, ForceMode m) {
    if (PhysicsWorld* w = WorldOf(this)) w->AddTorque(id_, t, m);
}
void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode m) {
    if (PhysicsWorld* w = WorldOf(this)) w->AddRelativeTorque(id_, t, m);
}
void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode m) {
    if (PhysicsWorld* w = WorldOf(this)) w->AddForceAtPosition(id_, f, p, m);
}

void Rigidbody::MovePosition(Vector3 p) {
    // Unlike set_position, this has no Transform fallback: outside the world the request is
    // dropped.
    if (PhysicsWorld* w = WorldOf(this)) w->MovePosition(id_, p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    if (PhysicsWorld* w = WorldOf(this)) w->MoveRotation(id_, q);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = WorldOf(this)) w->WakeUp(id_);
}
void Rigidbody::Sleep() {
    if (PhysicsWorld* w = WorldOf(this)) w->Sleep(id_);
}
bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* w = WorldOf(this);
    // A body outside the world counts as sleeping.
    return w ? w->IsSleeping(id_) : true;
}

}  // namespace engine

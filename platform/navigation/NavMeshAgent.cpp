/*
 * Ties a NavAgentMotor, which holds the position on the mesh, to a scene object's Transform. Most
 * calls go through Sync first, which places the agent again after a mesh change, turns outside
 * moves of the Transform into warps and copies the public fields to the motor. Update then steps
 * the motor and writes the result back. Motor positions lie on the mesh and Transform positions
 * baseOffset above them, so each crossing between the two adds or subtracts it.
 */
#include "navigation/NavMeshAgent.h"

#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "navigation/NavAgentMotor.h"
#include "navigation/NavMeshData.h"
#include "navigation/NavigationSystem.h"

namespace engine {

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}
ENGINE_REGISTER_COMPONENT(NavMeshAgent);

NavMeshAgent::NavMeshAgent() : motor_(std::make_unique<NavAgentMotor>()) {}
// Defined here because unique_ptr needs the complete NavAgentMotor to delete it, and the header
// only declares that class.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    // Forces Sync to place the agent from wherever the Transform is now.
    placed_ = false;
    Sync();
}

void NavMeshAgent::OnDisable() {
    // Off the mesh until enabled again; the path does not survive.
    motor_->SetNavMesh(nullptr);
    placed_ = false;
}

// Replaces the whole motor, which drops path, destination and velocity. The tuning fields fall
// back to their defaults too, so call this only from Sync, which copies them afterwards. With
// baseOffset 1, a Transform at y 3 asks for the mesh point near y 2.
void NavMeshAgent::Place() const {
    const NavigationSystem* sys = NavigationSystem::Current();
    const NavMeshData* mesh = sys ? sys->mesh() : nullptr;
    const Vector3 at = transform()->position();
    // The stop flag lives only in the motor, so it is carried over by hand.
    const bool stopped = motor_->isStopped;
    *motor_ = NavAgentMotor(mesh, at - Vector3(0.0f, baseOffset, 0.0f));
    motor_->isStopped = stopped;
    motor_->SetRotationYDegrees(transform()->eulerAngles().y);
    written_ = at;
    haveWritten_ = true;
    placed_ = true;
}

// Const because the getters call it: it changes only mutable members and the motor behind the
// pointer.
void NavMeshAgent::Sync() const {
    const NavigationSystem* sys = NavigationSystem::Current();
    const int version = sys ? sys->meshVersion() : -1;
    // Compared before the enabled check, so a mesh change during a disabled spell is noted as
    // well.
    if (version != meshVersion_) {
        meshVersion_ = version;
        placed_ = false;
    }
    if (!isActiveAndEnabled()) return;
    if (!placed_) {
        Place();
    } else if (haveWritten_ && !(transform()->position() == written_)) {
        // Moved by code: a teleport onto the mesh, as Warp.
        const Vector3 at = transform()->position();
        motor_->Warp(at - Vector3(0.0f, baseOffset, 0.0f));
        // Recorded even when Warp fails, so the same move is not tried again on every call. The
        // motor then keeps its old place, and the next write moves the Transform back there.
        written_ = at;
    }
    motor_->speed = speed;
    motor_->angularSpeed = angularSpeed;
    motor_->acceleration = acceleration;
    motor_->stoppingDistance = stoppingDistance;
    motor_->autoBraking = autoBraking;
    motor_->areaMask = areaMask;
}

// Gate for calls that need a placed agent. It syncs first, so a mesh built or a Transform moved
// just before the call already counts.
bool NavMeshAgent::CheckActive(const char* operation) const {
    Sync();
    if (isActiveAndEnabled() && motor_->isOnNavMesh()) return true;
    Debug::LogError("NavMeshAgent on '" + gameObject()->Path() + "': " + operation +
                    " needs an active, enabled agent placed on the navigation mesh");
    return false;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!CheckActive("SetDestination")) return false;
    if (!motor_->SetDestination(target)) return false;
    // Planned at once: callers test arrival in the same frame.
    motor_->ComputePathNow();
    // True means the target was accepted. When planning finds no path, pathStatus() is
    // PathInvalid.
    return true;
}

Vector3 NavMeshAgent::destination() const { return motor_->destination(); }

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    path.ClearCorners();
    if (!CheckActive("CalculatePath")) return false;
    // navMesh() is not null here, since CheckActive passes only for an agent on a mesh.
    return motor_->navMesh()->CalculatePath(motor_->position(), target, areaMask, &path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!CheckActive("SetPath")) return false;
    return motor_->SetPath(path);
}

void NavMeshAgent::ResetPath() {
    if (!CheckActive("ResetPath")) return;
    motor_->ResetPath();
}

bool NavMeshAgent::Warp(Vector3 position) {
    Sync();
    // CheckActive is not used, because warping is how an agent off the mesh gets back onto it.
    if (!isActiveAndEnabled() || !motor_->navMesh()) return false;
    if (!motor_->Warp(position - Vector3(0.0f, baseOffset, 0.0f))) return false;
    WriteTransform();
    return true;
}

bool NavMeshAgent::isStopped() const { return motor_->isStopped; }

void NavMeshAgent::set_isStopped(bool stopped) {
    if (!CheckActive("isStopped")) return;
    motor_->isStopped = stopped;
}

bool NavMeshAgent::isOnNavMesh() const {
    Sync();
    return isActiveAndEnabled() && motor_->isOnNavMesh();
}

bool NavMeshAgent::pathPending() const {
    Sync();
    return motor_->pathPending();
}

bool NavMeshAgent::hasPath() const {
    Sync();
    return motor_->hasPath();
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    Sync();
    return motor_->pathStatus();
}

float NavMeshAgent::remainingDistance() const {
    Sync();
    return motor_->remainingDistance();
}

NavMeshPath NavMeshAgent::path() const {
    Sync();
    NavMeshPath p;
    if (!motor_->hasPath()) return p;
    p.status = motor_->pathStatus();
    p.corners = motor_->RemainingCorners();
    return p;
}

Vector3 NavMeshAgent::steeringTarget() const {
    Sync();
    return motor_->steeringTarget() + Vector3(0.0f, baseOffset, 0.0f);
}

Vector3 NavMeshAgent::nextPosition() const {
    Sync();
    return motor_->position() + Vector3(0.0f, baseOffset, 0.0f);
}

Vector3 NavMeshAgent::velocity() const { return motor_->velocity(); }

void NavMeshAgent::set_velocity(Vector3 v) {
    if (!CheckActive("velocity")) return;
    motor_->SetVelocity(v);
}

Vector3 NavMeshAgent::desiredVelocity() const { return motor_->desiredVelocity(); }

void NavMeshAgent::Update() {
    Sync();
    if (!motor_->isOnNavMesh()) return;
    // Code may have turned the object since the last step; turning goes on from there.
    motor_->SetRotationYDegrees(transform()->eulerAngles().y);
    // Read after the yaw was taken from the Transform, so the comparison below sees only what Step
    // turned. Without a turn the rotation is not written, which keeps any pitch and roll that
    // Euler(0, yaw, 0) would clear.
    const float yaw = motor_->rotationYDegrees();
    motor_->Step(Time::deltaTime);
    WriteTransform();
    if (updateRotation && motor_->rotationYDegrees() != yaw)
        transform()->set_rotation(Quaternion::Euler(0.0f, motor_->rotationYDegrees(), 0.0f));
}

void NavMeshAgent::WriteTransform() {
    if (!updatePosition) return;
    transform()->set_position(motor_->position() + Vector3(0.0f, baseOffset, 0.0f));
    // Read back instead of reusing the value written: Sync compares exactly, and rounding in the
    // Transform would otherwise look like a move by code.
    written_ = transform()->position();
    haveWritten_ = true;
}

}  // namespace engine

/*
 * Moves an agent over a navigation mesh: it plans a path, follows the corners, brakes and turns to
 * face its motion. SetDestination only marks a path as pending, and the next Step or
 * ComputePathNow plans it; SetPath takes a finished one instead. Step picks a wanted velocity,
 * approaches it within the acceleration limit, lets the mesh settle the move and takes the real
 * velocity from the result. While hasPath_ is set, corners_ is not empty and nextCorner_ is a
 * valid index into it.
 */
#include "navigation/NavAgentMotor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "navigation/NavMeshData.h"

namespace engine {
namespace {

// Intermediate corners count as reached this close, or within one step; the last one is reached exactly.
constexpr float kCornerReach = 0.05f;
constexpr float kCornerShortcutRadius = 1.0f;
constexpr float kArriveEpsilon = 1e-3f;
constexpr float kMinTurnSpeed = 0.01f;

Vector3 Planar(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }
float PlanarLength(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
float PlanarDistance(Vector3 a, Vector3 b) { return PlanarLength(b - a); }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 to = target - current;
    const float d = to.magnitude();
    if (d <= maxDelta || d == 0.0f) return target;
    return current + to * (maxDelta / d);
}

}  // namespace

NavAgentMotor::NavAgentMotor(const NavMeshData* mesh, Vector3 position) : mesh_(mesh), position_(position) {
    if (mesh_) Warp(position);
}

void NavAgentMotor::SetNavMesh(const NavMeshData* mesh) {
    mesh_ = mesh;
    // Cleared before Warp, so an agent with no place on the new mesh stays off it and refuses
    // destinations. The old corners belong to the old mesh and go too.
    onMesh_ = false;
    ResetPath();
    velocity_ = Vector3(0.0f, 0.0f, 0.0f);
    if (mesh_) Warp(position_);
}

bool NavAgentMotor::SetDestination(Vector3 target) {
    // Only asks whether the mesh has a point near the target; destination_ keeps the target as
    // given. A path already being followed stays in place until the new one is planned.
    if (!mesh_ || !onMesh_ || !mesh_->FindNearestPoint(target, areaMask, nullptr)) return false;
    destination_ = target;
    pathPending_ = true;
    return true;
}

void NavAgentMotor::ResetPath() {
    pathPending_ = false;
    hasPath_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    corners_.clear();
    nextCorner_ = 0;
}

bool NavAgentMotor::ComputePathNow() {
    if (!pathPending_ || !mesh_ || !onMesh_) return false;
    ComputePath();
    return hasPath_;
}

bool NavAgentMotor::SetPath(const NavMeshPath& path) {
    if (!mesh_ || !onMesh_ || path.status == NavMeshPathStatus::PathInvalid || path.corners.empty())
        return false;
    pathPending_ = false;
    pathStatus_ = path.status;
    hasPath_ = true;
    corners_ = path.corners;
    // The agent heads for the corner after the one it stands at.
    corners_.front() = position_;
    destination_ = corners_.back();
    // Corner 0 is where the agent stands, so steering starts at 1. A one-corner path has only
    // index 0 and leaves nothing to walk.
    nextCorner_ = corners_.size() > 1 ? 1 : 0;
    return true;
}

bool NavAgentMotor::Warp(Vector3 position) {
    Vector3 snapped(0.0f, 0.0f, 0.0f);
    // On failure nothing has been touched yet: position, path and velocity stay as they were.
    if (!mesh_ || !mesh_->FindNearestPoint(position, areaMask, &snapped)) return false;
    position_ = snapped;
    onMesh_ = true;
    velocity_ = Vector3(0.0f, 0.0f, 0.0f);
    desiredVelocity_ = Vector3(0.0f, 0.0f, 0.0f);
    velocityOverride_ = false;
    ResetPath();
    return true;
}

void NavAgentMotor::SetVelocity(Vector3 v) {
    velocity_ = v;
    // The next Step that moves the agent uses this velocity once, without the acceleration limit.
    velocityOverride_ = true;
}

float NavAgentMotor::remainingDistance() const {
    // Infinity keeps a caller that waits for a small distance from taking an unplanned path for a
    // finished one.
    if (pathPending_) return std::numeric_limits<float>::infinity();
    if (!hasPath_ || corners_.empty()) return 0.0f;
    float d = Vector3::Distance(position_, corners_[nextCorner_]);
    for (size_t i = nextCorner_ + 1; i < corners_.size(); ++i)
        d += Vector3::Distance(corners_[i - 1], corners_[i]);
    return d;
}

std::vector<Vector3> NavAgentMotor::RemainingCorners() const {
    std::vector<Vector3> out{position_};
    if (hasPath_)
        out.insert(out.end(), corners_.begin() + static_cast<std::ptrdiff_t>(nextCorner_), corners_.end());
    return out;
}

Vector3 NavAgentMotor::steeringTarget() const { return hasPath_ ? corners_[nextCorner_] : position_; }

void NavAgentMotor::ComputePath() {
    pathPending_ = false;
    NavMeshPath path;
    mesh_->CalculatePath(position_, destination_, areaMask, &path);
    pathStatus_ = path.status;
    hasPath_ = path.status != NavMeshPathStatus::PathInvalid && !path.corners.empty();
    corners_ = hasPath_ ? std::move(path.corners) : std::vector<Vector3>();
    nextCorner_ = corners_.size() > 1 ? 1 : 0;
}

void NavAgentMotor::AdvanceCorners(float reach) {
    // Needs a non-empty corners_, or the unsigned subtraction wraps. The loop stops at the last
    // corner, which keeps nextCorner_ in range.
    const size_t last = corners_.size() - 1;
    while (nextCorner_ < last) {
        const float d = PlanarDistance(position_, corners_[nextCorner_]);
        // At speed 5 and dt 0.1 the reach is 0.5: a corner 0.4 away is passed, one 0.8 away is
        // passed only with a clear line to the next, and one 1.5 away is kept.
        if (d > std::max(kCornerReach, reach)) {
            // Inertia can carry the agent wide of a corner; near it, a clear line to the next one makes it
            // moot. Only near it: a long shortcut would ignore the area costs the path was planned with.
            NavMeshHit hit;
            if (d > kCornerShortcutRadius ||
                mesh_->Raycast(position_, corners_[nextCorner_ + 1], areaMask, &hit)) {
                break;
            }
        }
        ++nextCorner_;
    }
}

bool NavAgentMotor::Arrived() const {
    if (!hasPath_ || pathPending_) return false;
    if (remainingDistance() <= stoppingDistance + kArriveEpsilon) return true;
    // On the last leg a flat distance is enough, so a height difference between the path's end and
    // the agent cannot hold off arrival.
    return nextCorner_ + 1 >= corners_.size() &&
           PlanarDistance(position_, corners_.back()) <= stoppingDistance + kArriveEpsilon;
}

void NavAgentMotor::Step(float dt) {
    // Written as a negation so that a NaN dt is refused along with zero and negative ones; dt is a
    // divisor below.
    if (!(dt > 0.0f) || !mesh_ || !onMesh_) return;
    if (pathPending_) ComputePath();
    if (hasPath_) AdvanceCorners(PlanarLength(velocity_) * dt);

    const bool finalLeg = hasPath_ && nextCorner_ + 1 >= corners_.size();
    const Vector3 end = hasPath_ ? corners_.back() : position_;
    const float remaining = remainingDistance();
    const bool arrived = Arrived();

    Vector3 desired(0.0f, 0.0f, 0.0f);
    if (hasPath_ && !isStopped && !arrived) {
        const Vector3 to = Planar(corners_[nextCorner_] - position_);
        const float len = PlanarLength(to);
        float want = speed;
        // Braking at `acceleration` from this speed ends exactly at the stopping distance.
        if (autoBraking) {
            const float toStop = std::max(0.0f, remaining - stoppingDistance);
            // From v² = 2ad: with acceleration 8 and 1 unit left, the speed is capped at 4.
            want = std::min(want, std::sqrt(2.0f * acceleration * toStop));
        }
        // Standing right on the corner gives no direction, and dividing by len would fail.
        if (len > 1e-6f) desired = to * (want / len);
    }
    desiredVelocity_ = desired;

    // Stays zero for an agent that has arrived. One that is stopped or has no path slows down at
    // its acceleration instead of halting at once.
    Vector3 v(0.0f, 0.0f, 0.0f);
    if (velocityOverride_) {
        v = Planar(velocity_);
        velocityOverride_ = false;
    } else if (!(hasPath_ && arrived && !isStopped)) {
        v = MoveTowards(Planar(velocity_), desired, acceleration * dt);
    }

    Vector3 delta = v * dt;
    bool arriving = false;
    if (finalLeg && !arrived) {
        // Land on the stopping distance instead of stepping past the end.
        const float toStop = PlanarDistance(position_, end) - stoppingDistance;
        // With 0.3 left and a step of 0.5, the step is cut to 0.3.
        if (PlanarLength(delta) >= toStop) {
            const Vector3 dir = Planar(end - position_);
            delta = dir * (std::max(0.0f, toStop) / PlanarLength(dir));
            arriving = true;
        }
    }

    Vector3 moved = position_;
    // The mesh is asked only when there is movement; a refused move leaves the agent in place, so
    // its velocity becomes zero.
    if (PlanarLength(delta) > 0.0f &&
        !mesh_->MoveAlongSurface(position_, position_ + delta, areaMask, &moved)) {
        moved = position_;
    }
    // Taken from the distance really covered, so an agent held back by an edge does not keep the
    // speed it wanted.
    velocity_ = (moved - position_) / dt;
    position_ = moved;
    // Advancing again after the move lets the arrival test below and outside callers see the
    // corner that is now ahead.
    if (hasPath_) AdvanceCorners(PlanarLength(velocity_) * dt);
    Turn(dt);
    // Arrival ends the motion in the step that gets there, not one later.
    if (arriving || (hasPath_ && !isStopped && !arrived && Arrived())) velocity_ = Vector3(0.0f, 0.0f, 0.0f);
}

void NavAgentMotor::Turn(float dt) {
    // Nearly at rest the direction means little, so the heading is kept.
    if (PlanarLength(velocity_) < kMinTurnSpeed) return;
    // Yaw 0 faces +z and 90 faces +x (our rotation about y).
    const float target = std::atan2(velocity_.x, velocity_.z) * 180.0f / 3.14159265358979f;
    // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes 20.
    float diff = std::fmod(target - rotationY_, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    const float maxTurn = angularSpeed * dt;
    rotationY_ += std::clamp(diff, -maxTurn, maxTurn);
    // Adding a full turn first brings a small negative angle back into range: -10 becomes 350.
    rotationY_ = std::fmod(rotationY_ + 360.0f, 360.0f);
}

}  // namespace engine

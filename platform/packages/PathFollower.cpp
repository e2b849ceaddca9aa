/*
 * Walks an object along corners obtained from the PathRequester on the same object. Update first
 * searches if the destination changed or the timer ran out, then spends the frame's travel
 * distance corner by corner. The index next_ marks the corner being approached, and velocity_
 * reflects the movement made in the latest step.
 */
#include "packages/PathFollower.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "packages/PathRequester.h"

namespace platform {

using engine::Vector3;

void PathFollower::Reflect(engine::TypeBuilder<PathFollower>& t) {
    t.Field("maxSpeed", &PathFollower::maxSpeed)
        .Field("endReachedDistance", &PathFollower::endReachedDistance)
        .Field("repathRate", &PathFollower::repathRate)
        .Field("rotationSpeed", &PathFollower::rotationSpeed)
        .Field("canMove", &PathFollower::canMove)
        .Field("enableRotation", &PathFollower::enableRotation);
}
ENGINE_REGISTER_COMPONENT(PathFollower);

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void PathFollower::set_destination(Vector3 d) {
    // A caller may set the same destination every frame without forcing a search each time.
    if (d == destination_) return;
    destination_ = d;
    destinationChanged_ = true;
}

float PathFollower::remainingDistance() const {
    if (corners_.empty() || next_ >= corners_.size()) return 0.0f;
    float d = Vector3::Distance(transform()->position(), corners_[next_]);
    for (size_t i = next_ + 1; i < corners_.size(); ++i) d += Vector3::Distance(corners_[i - 1], corners_[i]);
    return d;
}

void PathFollower::SearchPath() {
    // Both are reset before the early returns, so a refused request waits for repathRate instead
    // of repeating every frame; the old path stays in use.
    destinationChanged_ = false;
    repathTimer_ = repathRate;
    // The destination starts at infinity, which means none has been set.
    if (!Finite(destination_)) return;
    PathRequester* requester = GetComponent<PathRequester>();
    if (!requester || !requester->enabled()) return;
    std::vector<Vector3> corners;
    if (!requester->StartPath(transform()->position(), destination_, corners)) return;
    corners_ = std::move(corners);
    // With several corners the walk heads for the second; a lone corner is itself the goal.
    next_ = corners_.size() > 1 ? 1 : 0;
    reached_ = false;
}

void PathFollower::Teleport(Vector3 position) {
    transform()->set_position(position);
    corners_.clear();
    next_ = 0;
    velocity_ = Vector3::zero();
    destinationChanged_ = true;
}

void PathFollower::Update() {
    const float dt = engine::Time::deltaTime;
    repathTimer_ -= dt;
    if (destinationChanged_ || repathTimer_ <= 0.0f) SearchPath();

    velocity_ = Vector3::zero();
    if (!canMove || dt <= 0.0f || corners_.empty()) return;

    engine::Transform* t = transform();
    const Vector3 start = t->position();
    Vector3 pos = start;
    float budget = maxSpeed * dt;
    // At speed 2 and a 0.5 s step the budget is 1: a corner 0.4 away is reached and the remaining
    // 0.6 goes into the next leg. In the else branch len exceeds a positive budget, so the
    // division is never by zero.
    while (next_ < corners_.size() && budget > 0.0f) {
        Vector3 to = corners_[next_] - pos;
        float len = to.magnitude();
        if (len <= budget) {
            pos = corners_[next_];
            budget -= len;
            ++next_;
        } else {
            pos = pos + to * (budget / len);
            budget = 0.0f;
        }
    }
    reached_ = Vector3::Distance(pos, corners_.back()) <= endReachedDistance;
    t->set_position(pos);
    velocity_ = (pos - start) / dt;
    if (enableRotation) {
        Vector3 flat(velocity_.x, 0.0f, velocity_.z);
        // Without horizontal movement there is no heading to look along, so the rotation is kept.
        if (flat.sqrMagnitude() > 1e-6f) {
            t->set_rotation(engine::Quaternion::RotateTowards(
                t->rotation(), engine::Quaternion::LookRotation(flat), rotationSpeed * dt));
        }
    }
}

void PathFollower::OnDisable() { velocity_ = Vector3::zero(); }

}  // namespace platform

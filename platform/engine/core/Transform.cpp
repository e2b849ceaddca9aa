/*
 * Works out world pose on demand by walking up the parent chain: the fields hold values relative
 * to the parent, and no world value is cached. World setters run the other way, converting into
 * the parent's space and storing a local value, and each write ends by marking the transform and
 * its subtree as changed. Reparenting also has to keep the parent's child list, the scene's root
 * list, the scene membership and the active state in step, so its steps depend on their order.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 p) { set_localPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(Quaternion q) {
    set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Multiplies scales axis by axis and ignores rotations, so a rotated child under a non-uniformly
// scaled parent gets only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // One mark for both: physics writes every awake body's pose this way each step.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    MarkChanged();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then move. With scale 2, no rotation and local position (5, 0, 0), the
    // point (1, 0, 0) becomes (7, 0, 0) in the parent's space.
    Vector3 local = localRotation_ * Vector3::Scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes the ancestors first, from the root down, then this transform's own move, rotation and
    // scale in reverse order.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 cannot be inverted; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vector3(safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z));
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(v, localScale_);
    return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::Translate(Vector3 v, Space space) {
    // Self space turns v by the rotation only, so scale does not stretch the distance moved.
    if (space == Space::Self)
        set_position(position() + TransformDirection(v));
    else
        set_position(position() + v);
}

void Transform::Rotate(Vector3 e, Space space) {
    Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        set_localRotation(localRotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self)
        set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 d = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (d.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or a descendant would close a loop, and the walks up parent_ would never
    // end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before parent_ changes, because these are computed through the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (go->scene()) {
        go->scene()->RemoveRoot(go);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (go->scene()) {
        go->scene()->AddRoot(go);
    }
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale_ = Vector3(safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z));
    }
    // Needed even when the local values were kept, since a new parent alone can move the whole
    // subtree.
    MarkChanged();
    if (parent_ && parent_->gameObject()->scene() != go->scene())
        Engine::Current().MoveToScene(go, parent_->gameObject()->scene());
    // Compared after the move, as a new parent can switch the object on or off without its own
    // flag changing.
    bool nowActive = go->activeInHierarchy();
    if (wasActive != nowActive && !Engine::Current().constructing()) Engine::Current().OnActiveChanged(go, nowActive);
}

void Transform::MarkChildrenChanged() {
    for (Transform* c : children_) c->MarkChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Matches one path segment per level and backtracks: for "a/b", if the first child "a" has no "b",
// the next child named "a" is tried. Children awaiting destruction are skipped.
Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != first || c->gameObject()->IsDestroyRequested()) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = gameObject()->scene()->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Removed before the clamp, so index counts among the other children: moving A to 1 in [A, B,
    // C] gives [B, A, C].
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

// Relies on the clamp to bring the oversized index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine

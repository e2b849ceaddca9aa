#pragma once
// Position, rotation and scale of a GameObject, relative to its parent's.
//
// Every transform carries a change version: it rises whenever the transform's world pose or scale may
// have changed, that is on any write to its own local position, rotation or scale (even of an equal value),
// a new parent, or any such write to one of its ancestors. A write marks the whole subtree below it, so it
// costs one increment per transform there; reading the version is one load. A reader that needs to know
// "moved since I last looked" keeps the version it acted on and compares: equal means the world pose and
// scale are exactly what they were then. Versions start at 1, so a kept 0 always means "look". Any number
// of readers can follow the same transform, and a reader that writes the transform itself (physics placing
// a body) just keeps the version after its own write. Every mark is also counted in SceneWrites, for readers
// that follow many transforms at once.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneWrites.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p) {
        localPosition_ = p;
        MarkChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) {
        localRotation_ = q;
        MarkChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) {
        localScale_ = s;
        MarkChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    // See the top of this file.
    std::uint64_t changeVersion() const { return changeVersion_; }

    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;

    void Translate(Vector3 v, Space space = Space::Self);
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) { LookAt(target->position(), worldUp); }

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void set_parent(Transform* p) { SetParent(p, true); }
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    // Child by name, or by path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* p) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    // Every write of the local values or the parent goes through here.
    void MarkChanged() {
        ++changeVersion_;
        SceneWrites::Note();
        if (!children_.empty()) MarkChildrenChanged();
    }
    void MarkChildrenChanged();

    std::uint64_t changeVersion_ = 1;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine

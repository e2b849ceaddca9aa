#pragma once
// Base of the collider components. A collider joins the body of the nearest Rigidbody on its object or a
// parent; without one it is static. It is in the world while it is enabled on an active object; leaving
// (disable, deactivate, destroy) ends its contacts without exit callbacks.
//
// Fields may be changed at any time; the world picks the change up before the next step.
#include <cstddef>
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "physics/PhysicsTypes.h"
#include "physics/RaycastHit.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
    ENGINE_COMPONENT(Collider)
public:
    // (The fields, isTrigger, friction and bounciness, are declared last: see there.)

    // World-space box around the collider; empty (zero) while it is not in the world.
    Bounds bounds() const;
    // The body it moves with, or null when static.
    Rigidbody* attachedRigidbody() const { return body_; }
    // The point of the collider nearest to position (position itself when inside).
    Vector3 ClosestPoint(Vector3 position) const;
    // Ray against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The backend handle; kInvalidId while not in the world.
    ColliderId colliderId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape in the collider's own frame, sizes already scaled by the object's lossy scale.
    // Meshes copy their triangles only when withMesh is set (the per-step check compares the rest).
    virtual void Describe(ColliderDesc& desc, const Vector3& scale, bool withMesh) const = 0;

    // Names the block of fields, declared one after another, that Describe reads besides the scale (at most
    // kMaxShapeBytes bytes): while its bits stay, the shape needs no new description. A collider without
    // one is described every step.
    static constexpr std::size_t kMaxShapeBytes = 24;
    void SetShapeFields(const void* first, std::size_t bytes);

private:
    friend class PhysicsSystem;
    std::uint8_t shapeBytes_ = 0;
    std::uint16_t shapeOffset_ = 0;  // where the shape fields are, from this object's start
    // The layer a check that left the world as the fields say found (the system keeps the rest of what the
    // next check compares).
    int settledLayer_ = 0;
    // The Transform's change version the pose and scale were last looked at (0: look next step), and that
    // scale.
    std::uint64_t seenVersion_ = 0;
    Vector3 seenScale_{1, 1, 1};

    ColliderId id_ = kInvalidId;
    Rigidbody* body_ = nullptr;
    std::size_t slot_ = SIZE_MAX;  // index in the system's collider list
    // What the backend collider was built from, to notice changes.
    ColliderDesc built_;
    Vector3 builtScale_{1, 1, 1};
    Vector3 lastPosition_;
    Quaternion lastRotation_;

public:
    // Last, on a cache line of their own, which a derived collider's shape fields (placed right after them)
    // share: the per-step check reads one line of the component.
    alignas(64) bool isTrigger = false;
    float friction = 0.6f;    // averaged with the other collider's
    float bounciness = 0.0f;  // likewise
};

}  // namespace engine

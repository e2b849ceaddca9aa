/*
 * Declares the box-shaped collider, whose two fields are registered with the base as its shape.
 */
#pragma once
#include "physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    // One span covers both fields, so size must directly follow center.
    BoxCollider() { SetShapeFields(&center, sizeof center + sizeof size); }

    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

protected:
    void Describe(ColliderDesc& desc, const Vector3& scale, bool withMesh) const override;
};

}  // namespace engine

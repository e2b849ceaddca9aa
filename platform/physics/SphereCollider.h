/*
 * A collider shape made of a centre and a radius.
 */
#pragma once
#include "physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    // Passes both fields as one byte range, so radius must directly follow center.
    SphereCollider() { SetShapeFields(&center, sizeof center + sizeof radius); }

    Vector3 center;
    float radius = 0.5f;

protected:
    void Describe(ColliderDesc& desc, const Vector3& scale, bool withMesh) const override;
};

}  // namespace engine

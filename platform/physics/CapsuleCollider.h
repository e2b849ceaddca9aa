#pragma once
#include "physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() { SetShapeFields(&center, sizeof center + sizeof radius + sizeof height + sizeof direction); }

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 = X, 1 = Y, 2 = Z

protected:
    void Describe(ColliderDesc& desc, const Vector3& scale, bool withMesh) const override;
};

}  // namespace engine

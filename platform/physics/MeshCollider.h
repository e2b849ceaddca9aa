#pragma once
// Triangles from content: either `vertices` + `triangles` (index triples), or `boxes` (each a centre and a
// size, turned into the twelve triangles of its box). On a Rigidbody, or with convex set, the collider is
// the convex hull of its vertices.
#include <vector>

#include "physics/Collider.h"

namespace engine {

struct MeshBox {
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

    template <class B>
    static void Reflect(B& t) {
        t.Field("center", &MeshBox::center);
        t.Field("size", &MeshBox::size);
    }
};

class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    bool convex = false;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<MeshBox> boxes;

    // Call after changing the arrays: they are not compared every step.
    void MarkMeshChanged() { ++meshVersion_; }

protected:
    void Describe(ColliderDesc& desc, const Vector3& scale, bool withMesh) const override;

private:
    friend class PhysicsSystem;
    unsigned meshVersion_ = 0;
};

}  // namespace engine

#include "physics/MeshCollider.h"

#include <cmath>

namespace engine {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>()
        .Field("convex", &MeshCollider::convex)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("boxes", &MeshCollider::boxes);
}
ENGINE_REGISTER_COMPONENT(MeshCollider);

namespace {

// The twelve outward-facing triangles of a box (front side where Cross(b - a, c - a) points).
void AppendBox(const MeshBox& box, const Vector3& s, ColliderDesc& d) {
    const auto base = static_cast<std::uint32_t>(d.vertices.size());
    const Vector3 h = box.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        d.vertices.push_back(Vector3::Scale(box.center + corner, s));
    }
    static constexpr std::uint32_t kFaces[12][3] = {
        {0, 2, 1}, {1, 2, 3},  // -Z
        {4, 5, 6}, {5, 7, 6},  // +Z
        {0, 1, 4}, {1, 5, 4},  // -Y
        {2, 6, 3}, {3, 6, 7},  // +Y
        {0, 4, 2}, {2, 4, 6},  // -X
        {1, 3, 5}, {3, 7, 5},  // +X
    };
    for (const auto& f : kFaces)
        for (std::uint32_t k : f) d.indices.push_back(base + k);
}

}  // namespace

void MeshCollider::Describe(ColliderDesc& d, const Vector3& s, bool withMesh) const {
    d.shape = ColliderShape::Mesh;
    d.convex = convex;
    // Changes to the arrays are announced, not searched for.
    d.userData = meshVersion_;
    if (!withMesh) return;
    d.vertices.clear();
    d.indices.clear();
    for (const Vector3& v : vertices) d.vertices.push_back(Vector3::Scale(v, s));
    for (int i : triangles) d.indices.push_back(i < 0 ? UINT32_MAX : static_cast<std::uint32_t>(i));
    for (const MeshBox& b : boxes) AppendBox(b, s, d);
}

}  // namespace engine

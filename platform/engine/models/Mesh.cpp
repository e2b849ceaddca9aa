/*
 * Empties run-time meshes and checks triangle indices against the vertices present at that moment,
 * so vertices must be filled before SetTriangles.
 */
#include "engine/models/Mesh.h"

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
}

bool Mesh::SetTriangles(std::vector<int> indices) {
    // An empty list passes and removes all triangles.
    if (indices.size() % 3 != 0) return false;
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
    triangles = std::move(indices);
    return true;
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>&) {}
ENGINE_REGISTER_COMPONENT(MeshFilter);

}  // namespace engine

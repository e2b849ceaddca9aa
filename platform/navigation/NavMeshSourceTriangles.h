#pragma once
// Geometry a nav mesh is baked from.
#include <vector>

#include "engine/math/Vector.h"
#include "navigation/NavMeshAreas.h"

namespace engine {

// A convex prism treated as solid: its inside never becomes mesh. Rasterised triangles alone only give
// surfaces, so the floor enclosed by a closed shape (a building box) would otherwise stay walkable.
struct NavMeshSolidVolume {
    std::vector<Vector3> footprint;  // convex polygon on the xz plane; y is ignored
    float minY = 0.0f;
    float maxY = 0.0f;
    bool walkableTop = false;  // the top face stays walkable (a platform) instead of being carved too
};

struct NavMeshSourceTriangles {
    // Codes in areaPerTriangle: 0 blocks, k > 0 is walkable in navigation area k - 1. An empty vector
    // makes every triangle Walkable.
    static constexpr unsigned char kNotWalkable = 0;
    static constexpr unsigned char AreaCode(int areaIndex) {
        return static_cast<unsigned char>(areaIndex + 1);
    }

    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<unsigned char> areaPerTriangle;
    std::vector<NavMeshSolidVolume> solids;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // A surface is walkable when (b - a) x (c - a) points up: clockwise seen from above, as our
    // meshes wind. Triangles facing down or steeper than the slope limit never become mesh.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, unsigned char areaCode);

    // Upward-facing rectangle centred on center, rotated about y (degrees, clockwise seen from above).
    void AddQuad(Vector3 center, float sizeX, float sizeZ, float rotationYDegrees, unsigned char areaCode);

    // Closed box (size is the full extent) as triangles plus a solid volume. Not walkable: it carves the
    // mesh by its footprint plus the agent radius. Walkable: only its top becomes mesh, in areaIndex.
    void AddBox(Vector3 center, Vector3 size, float rotationYDegrees, bool walkable,
                int areaIndex = NavMeshAreas::Walkable);

    void Append(const NavMeshSourceTriangles& other);
};

}  // namespace engine

/*
 * Collects triangles, area codes and solid volumes into the flat arrays a nav mesh is baked from.
 * Quads and boxes are turned about y by their yaw, cut into two triangles per face and handed to
 * AddTriangle, which stores one area code per triangle; a box also leaves a solid volume. Append
 * joins two sets by shifting the second one's indices. An empty code array means all Walkable, so
 * code that starts writing codes must first fill in those of the earlier triangles.
 */
#include "navigation/NavMeshSourceTriangles.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Yaw in our left-handed convention: +90 degrees turns +z into +x.
Vector3 RotateY(Vector3 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return Vector3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

// The y part of (b - a) x (c - a), positive when the triangle faces up. For (-1,0,-1), (-1,0,1),
// (1,0,1) it is 2 * 2 - 0 * 2 = 4.
float CrossY(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 e0 = b - a;
    const Vector3 e1 = c - a;
    return e0.z * e1.x - e0.x * e1.z;
}

}  // namespace

void NavMeshSourceTriangles::AddTriangle(Vector3 a, Vector3 b, Vector3 c, unsigned char areaCode) {
    // Keep areaPerTriangle parallel to indices even if earlier triangles relied on the empty default.
    if (areaPerTriangle.size() < indices.size() / 3) {
        areaPerTriangle.resize(indices.size() / 3, AreaCode(NavMeshAreas::Walkable));
    }
    // Taken before the pushes, so it is the index of a. Each triangle brings its own three
    // vertices; none are shared.
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
    areaPerTriangle.push_back(areaCode);
}

void NavMeshSourceTriangles::AddQuad(Vector3 center, float sizeX, float sizeZ, float rotationYDegrees,
                                     unsigned char areaCode) {
    const float hx = sizeX * 0.5f;
    const float hz = sizeZ * 0.5f;
    std::array<Vector3, 4> p = {Vector3(-hx, 0, -hz), Vector3(-hx, 0, hz), Vector3(hx, 0, hz),
                                Vector3(hx, 0, -hz)};
    for (Vector3& v : p) v = center + RotateY(v, rotationYDegrees);
    // Fixed winding above is upward for positive sizes; negative sizes mirror it.
    if (CrossY(p[0], p[1], p[2]) < 0.0f) std::swap(p[1], p[3]);
    AddTriangle(p[0], p[1], p[2], areaCode);
    AddTriangle(p[0], p[2], p[3], areaCode);
}

void NavMeshSourceTriangles::AddBox(Vector3 center, Vector3 size, float rotationYDegrees, bool walkable,
                                    int areaIndex) {
    // Absolute half sizes keep minY at or below maxY and the faces wound outward; a negative size
    // would mirror the box.
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    const float hz = std::fabs(size.z) * 0.5f;
    auto corner = [&](float sx, float sy, float sz) {
        return center + RotateY(Vector3(sx * hx, sy * hy, sz * hz), rotationYDegrees);
    };
    const unsigned char top = walkable ? AreaCode(areaIndex) : kNotWalkable;
    // Faces as (corner signs) in outward winding; the sides are never walkable, whatever their code.
    struct Face {
        std::array<std::array<float, 3>, 4> c;
        bool isTop;
    };
    static constexpr std::array<Face, 6> kFaces = {{
        {{{{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}}, true},       // +y
        {{{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}, false},  // -y
        {{{{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}}, false},  // -z
        {{{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}}, false},      // +z
        {{{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}}, false},  // -x
        {{{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}}, false},      // +x
    }};
    for (const Face& f : kFaces) {
        std::array<Vector3, 4> q = {
            corner(f.c[0][0], f.c[0][1], f.c[0][2]), corner(f.c[1][0], f.c[1][1], f.c[1][2]),
            corner(f.c[2][0], f.c[2][1], f.c[2][2]), corner(f.c[3][0], f.c[3][1], f.c[3][2])};
        const unsigned char code = f.isTop ? top : kNotWalkable;
        AddTriangle(q[0], q[1], q[2], code);
        AddTriangle(q[0], q[2], q[3], code);
    }
    NavMeshSolidVolume solid;
    // The bottom corners already carry the yaw. Turning about y leaves heights alone, so minY and
    // maxY come straight from the centre.
    solid.footprint = {corner(-1, -1, -1), corner(-1, -1, 1), corner(1, -1, 1), corner(1, -1, -1)};
    solid.minY = center.y - hy;
    solid.maxY = center.y + hy;
    solid.walkableTop = walkable;
    solids.push_back(std::move(solid));
}

void NavMeshSourceTriangles::Append(const NavMeshSourceTriangles& other) {
    // Both counts must be read before anything is appended. With 6 vertices of our own, index 0 of
    // the other set becomes 6.
    const int base = static_cast<int>(vertices.size());
    const int ownTriangles = triangleCount();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(i + base);
    const bool anyCodes = !areaPerTriangle.empty() || !other.areaPerTriangle.empty();
    if (anyCodes) {
        // Pads our side first, so that the other set's codes line up with its triangles: 2 uncoded
        // triangles here and 3 coded ones there give 2 Walkable codes followed by the 3. When
        // neither side has codes the array stays empty.
        areaPerTriangle.resize(ownTriangles, AreaCode(NavMeshAreas::Walkable));
        if (other.areaPerTriangle.empty()) {
            areaPerTriangle.resize(ownTriangles + other.triangleCount(), AreaCode(NavMeshAreas::Walkable));
        } else {
            areaPerTriangle.insert(areaPerTriangle.end(), other.areaPerTriangle.begin(),
                                   other.areaPerTriangle.end());
        }
    }
    solids.insert(solids.end(), other.solids.begin(), other.solids.end());
}

}  // namespace engine

#pragma once
// Shared scenes for the navigation tests: a 40x40 ground with an 8x8x5 building in the middle and, apart
// from it, an 8x8 island that no path can reach.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "navigation/NavMeshData.h"

namespace engine::navtest {

inline constexpr float kHalfBuilding = 4.0f;
inline constexpr float kBuildingHeight = 5.0f;
inline const Vector3 kIslandCenter(40.0f, 0.0f, 0.0f);

inline NavMeshSourceTriangles BuildingScene(float buildingYaw = 0.0f) {
    NavMeshSourceTriangles src;
    src.AddQuad(Vector3(0, 0, 0), 40, 40, 0, NavMeshSourceTriangles::AreaCode(NavMeshAreas::Walkable));
    src.AddBox(Vector3(0, kBuildingHeight / 2, 0),
               Vector3(2 * kHalfBuilding, kBuildingHeight, 2 * kHalfBuilding), buildingYaw, false);
    src.AddQuad(kIslandCenter, 8, 8, 0, NavMeshSourceTriangles::AreaCode(NavMeshAreas::Walkable));
    return src;
}

inline std::unique_ptr<NavMeshData> BuildOrFail(const NavMeshSourceTriangles& src,
                                                NavMeshBuildSettings settings = {}) {
    std::string error;
    auto mesh = NavMeshData::Build(src, settings, &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// A point given in the building's frame (as AddBox turns it), in world space.
inline Vector3 FromBuildingFrame(Vector3 local, float buildingYaw) {
    const float r = buildingYaw * 3.14159265f / 180.0f;
    return Vector3(local.x * std::cos(r) + local.z * std::sin(r), local.y,
                   -local.x * std::sin(r) + local.z * std::cos(r));
}

// Whether p lies inside the building's footprint grown by margin, in the building's own frame.
inline bool InsideBuilding(Vector3 p, float buildingYaw, float margin = 0.0f) {
    const float r = -buildingYaw * 3.14159265f / 180.0f;
    const float lx = p.x * std::cos(r) + p.z * std::sin(r);
    const float lz = -p.x * std::sin(r) + p.z * std::cos(r);
    return std::fabs(lx) < kHalfBuilding + margin && std::fabs(lz) < kHalfBuilding + margin;
}

inline float PlanarDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

inline float PathLength(const std::vector<Vector3>& corners) {
    float d = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

}  // namespace engine::navtest

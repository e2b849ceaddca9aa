#pragma once
// A baked navigation mesh and its queries: one mesh instance, behind the NavMesh statics the game calls.
// Queries are const and serialised by an internal lock, so a mesh may be shared across threads.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "navigation/NavMeshAreas.h"
#include "navigation/NavMeshBuildSettings.h"
#include "navigation/NavMeshPath.h"
#include "navigation/NavMeshSourceTriangles.h"

namespace engine {

class NavMeshData {
public:
    // nullptr on failure, with the reason in *error when given.
    static std::unique_ptr<NavMeshData> Build(const NavMeshSourceTriangles& source,
                                              const NavMeshBuildSettings& settings, std::string* error);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Nearest mesh point within maxDistance (Euclidean) on an area in areaMask. On failure *hitPosition is
    // left alone and hit->position is set to Infinity. The mesh surface lies up to one cellHeight above the
    // source geometry (Recast keeps the top of the voxel column), so on flat ground y reads about +0.1.
    bool SamplePosition(Vector3 point, float maxDistance, int areaMask, Vector3* hitPosition) const;
    bool SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit* hit) const;

    // Endpoints are snapped to the mesh within queryExtents(). True for a complete or a partial
    // path; the vector overload cannot tell them apart, the NavMeshPath one can.
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, std::vector<Vector3>* corners) const;
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath* path) const;

    // The point CalculatePath would snap `point` to: the nearest point on the polygons whose bounds touch
    // the queryExtents() box around it (so it may lie somewhat outside that box).
    bool FindNearestPoint(Vector3 point, int areaMask, Vector3* nearest) const;

    bool IsOnNavMesh(Vector3 point, float tolerance, int areaMask = NavMeshAreas::AllAreas) const;

    // Walks the mesh surface from `from` towards `to` (projected on the surface). True, with hit filled,
    // when the walk is stopped by a mesh edge; false with hit->position at `to` when it gets there. A start
    // off the mesh counts as blocked at once.
    bool Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit* hit) const;

    // Nearest boundary edge of the mesh from point (snapped within queryExtents() first): hit->position on
    // the edge, hit->normal pointing away from it, hit->distance. False when point is off the mesh.
    bool FindClosestEdge(Vector3 point, int areaMask, NavMeshHit* hit) const;

    // Slides from `from` (snapped within queryExtents()) towards `to` along the surface, stopping at edges;
    // *result is on the surface. False when `from` is off the mesh.
    bool MoveAlongSurface(Vector3 from, Vector3 to, int areaMask, Vector3* result) const;

    // Traversal cost per unit length of an area (1 by default). Costs below 1 are ignored: the search
    // heuristic assumes none is cheaper than distance.
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // Half-size of the box in which path endpoints and moving agents look for the mesh. Default: 4 agent
    // radii (at least 2) across, one agent height up and down. Negative or non-finite values are ignored;
    // values beyond the mesh's size are cut to it.
    Vector3 queryExtents() const;
    void SetQueryExtents(Vector3 halfExtents);

    const NavMeshBuildSettings& settings() const;
    int tileCount() const;
    int polygonCount() const;

private:
    struct Impl;
    explicit NavMeshData(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

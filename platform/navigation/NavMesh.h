#pragma once
// The navigation queries the game calls, on the current engine's scene mesh (built by NavigationSystem).
// Without an engine or a mesh every query fails (false) and leaves the result empty; none crashes.
#include "engine/math/Vector.h"
#include "navigation/NavMeshAreas.h"
#include "navigation/NavMeshHit.h"
#include "navigation/NavMeshPath.h"

namespace engine {

class NavMeshData;

class NavMesh {
public:
    static constexpr int AllAreas = NavMeshAreas::AllAreas;

    // Nearest mesh point within maxDistance of sourcePosition on an area of areaMask. On failure hit.hit is
    // false and hit.position is Infinity.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);

    // True for a complete or a partial path (see path.status); on failure path has no corners and status
    // PathInvalid.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                              NavMeshPath& path);

    // Walks the surface from source towards target: true, with hit at the blocking edge, when an edge stops
    // the walk; false with hit.position at target when it gets there.
    static bool Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit, int areaMask);

    // Nearest boundary edge of the mesh from sourcePosition (snapped to the mesh first).
    static bool FindClosestEdge(Vector3 sourcePosition, NavMeshHit& hit, int areaMask);

    // The current engine's mesh, or nullptr.
    static const NavMeshData* current();
};

}  // namespace engine

/*
 * Static entry points that forward navigation queries to the mesh of the current NavigationSystem.
 * Each query looks the mesh up afresh through current() and keeps no state of its own, so only the
 * case without a mesh is answered here.
 */
#include "navigation/NavMesh.h"

#include <limits>

#include "navigation/NavMeshData.h"
#include "navigation/NavigationSystem.h"

namespace engine {
namespace {

// Resets hit first, so nothing of an earlier query stays in it. The position is Infinity because
// zero would be a valid point.
void Miss(NavMeshHit& hit) {
    const float inf = std::numeric_limits<float>::infinity();
    hit = NavMeshHit();
    hit.position = Vector3(inf, inf, inf);
}

}  // namespace

const NavMeshData* NavMesh::current() {
    NavigationSystem* s = NavigationSystem::Current();
    return s ? s->mesh() : nullptr;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    const NavMeshData* mesh = current();
    if (!mesh) {
        Miss(hit);
        return false;
    }
    return mesh->SamplePosition(sourcePosition, maxDistance, areaMask, &hit);
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
    const NavMeshData* mesh = current();
    if (!mesh) {
        // An earlier path may still be in the caller's object, so it is emptied before failing.
        path.ClearCorners();
        return false;
    }
    return mesh->CalculatePath(sourcePosition, targetPosition, areaMask, &path);
}

bool NavMesh::Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit, int areaMask) {
    const NavMeshData* mesh = current();
    if (!mesh) {
        // No mesh blocks at once, as a start off the mesh does.
        hit = NavMeshHit();
        hit.position = sourcePosition;
        // Here true means blocked, not success, so a caller never takes a missing mesh for a free
        // line.
        hit.hit = true;
        return true;
    }
    return mesh->Raycast(sourcePosition, targetPosition, areaMask, &hit);
}

bool NavMesh::FindClosestEdge(Vector3 sourcePosition, NavMeshHit& hit, int areaMask) {
    const NavMeshData* mesh = current();
    if (!mesh) {
        Miss(hit);
        return false;
    }
    return mesh->FindClosestEdge(sourcePosition, areaMask, &hit);
}

}  // namespace engine

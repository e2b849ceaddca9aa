/*
 * Keeps the drawn route between From and Target current on each physics step, but calculates a
 * path only when the target changes or the start has moved far enough.
 */
#include "gameplay/missions/GpsHandler.h"

#include <algorithm>

#include "navigation/NavMesh.h"

namespace game {

void GpsHandler::Reflect(engine::TypeBuilder<GpsHandler>& t) {
    t.Field("lineRenderer", &GpsHandler::lineRenderer)
        .Field("recalculateDistanceThreshold", &GpsHandler::recalculateDistanceThreshold)
        .Field("reachedTargetThreshold", &GpsHandler::reachedTargetThreshold);
}
ENGINE_REGISTER_COMPONENT(GpsHandler);

void GpsHandler::Start() {
    path.ClearCorners();
    if (From) lastFromPosition = From->position();
}

void GpsHandler::FixedUpdate() {
    // A route without both ends would point at a mission that is over.
    if (!From || !Target) {
        ClearLine();
        // Forgetting the routed target means that the next pair of ends is routed at once, even if
        // it is the same target from the same spot.
        routedTarget_.reset();
        return;
    }
    const engine::Vector3 from = From->position();
    const engine::Vector3 to = Target->position();
    // Routes run at the target's height: the start's own height is the vehicle's, not the road's.
    const engine::Vector3 start(from.x, to.y, from.z);

    // This distance uses the real heights, so a start high above the target does not count as
    // arrived.
    if (engine::Vector3::Distance(from, to) < reachedTargetThreshold) {
        ClearLine();
        return;
    }
    const bool sameTarget = routedTarget_.get() == Target.get();
    if (sameTarget && engine::Vector3::Distance(start, lastFromPosition) < recalculateDistanceThreshold) return;

    // Recorded before the calculation, so a failed one is tried again only after the start moves
    // by the threshold or the target changes, not on every step.
    lastFromPosition = start;
    routedTarget_ = Target;
    if (!engine::NavMesh::CalculatePath(start, to, engine::NavMesh::AllAreas, path) || path.corners.size() < 2) {
        ClearLine();
        return;
    }
    points.assign(path.corners.begin(), path.corners.end());
    if (!lineRenderer) return;
    const int n = std::min(static_cast<int>(points.size()), kMaxPoints);
    lineRenderer->set_positionCount(n);
    for (int i = 0; i < n; ++i) lineRenderer->SetPosition(i, points[static_cast<size_t>(i)]);
}

void GpsHandler::ClearLine() {
    if (lineRenderer && lineRenderer->positionCount() != 0) lineRenderer->set_positionCount(0);
}

}  // namespace game

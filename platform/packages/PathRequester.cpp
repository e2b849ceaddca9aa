/*
 * Gates path queries on the component being enabled, then hands them to the active PathfindingSet,
 * which fills the corners.
 */
#include "packages/PathRequester.h"

#include "packages/PathfindingSet.h"

namespace platform {

void PathRequester::Reflect(engine::TypeBuilder<PathRequester>&) {}
ENGINE_REGISTER_COMPONENT(PathRequester);

bool PathRequester::StartPath(engine::Vector3 from, engine::Vector3 to,
                              std::vector<engine::Vector3>& corners) {
    corners.clear();
    if (!enabled()) return false;
    PathfindingSet* set = PathfindingSet::active();
    if (!set) return false;
    // Counts the queries handed on, including those that then find no path.
    ++pathsRequested_;
    return set->CalculatePath(from, to, corners);
}

}  // namespace platform

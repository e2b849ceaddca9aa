#include "packages/PathfindingSet.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/core/Statics.h"
#include "navigation/NavMesh.h"

namespace platform {
namespace {
engine::Ref<PathfindingSet> g_active;
engine::StaticReset g_reset([] {
    g_active.reset();
    PathfindingSet::OnGraphsUpdated.Clear();
});
}  // namespace

void PathfindingSet::Reflect(engine::TypeBuilder<PathfindingSet>& t) {
    t.Field("graphCenter", &PathfindingSet::graphCenter)
        .Field("graphSize", &PathfindingSet::graphSize)
        .Field("useNavigationMesh", &PathfindingSet::useNavigationMesh);
}
ENGINE_REGISTER_COMPONENT(PathfindingSet);

PathfindingSet* PathfindingSet::active() { return g_active.get(); }

void PathfindingSet::Awake() {
    graph_.forcedBoundsCenter = graphCenter;
    graph_.forcedBoundsSize = graphSize;
    g_active.reset(this);
}

void PathfindingSet::OnDestroy() {
    if (g_active.get() == this) g_active.reset();
}

GraphUpdateRequest PathfindingSet::UpdateGraphs(engine::Bounds bounds,
                                                std::function<void(const GraphUpdateRequest&)> onDone) {
    GraphUpdateRequest r;
    r.id = nextId_++;
    r.bounds = bounds;
    r.requestedFrame = engine::Engine::Current().frameCount();
    queue_.push_back(Pending{r, std::move(onDone)});
    return r;
}

void PathfindingSet::Update() {
    const long long frame = engine::Engine::Current().frameCount();
    // Requests made in this frame wait for the next: the answer never comes inside the asking call.
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->request.requestedFrame < frame) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        graph_.updateCount += 1;
        graph_.lastUpdatedBounds = p.request.bounds;
        answering_ = &p.request;
        OnGraphsUpdated.Invoke(this);
        if (p.onDone) p.onDone(p.request);
        answering_ = nullptr;
    }
}

bool PathfindingSet::CalculatePath(engine::Vector3 from, engine::Vector3 to,
                                   std::vector<engine::Vector3>& corners) const {
    corners.clear();
    const engine::Bounds b = graph_.bounds();
    // Height does not matter for walkers on the ground: the test is over the ground plane.
    const engine::Vector3 mn = b.min(), mx = b.max();
    auto inside = [&](engine::Vector3 p) { return p.x >= mn.x && p.x <= mx.x && p.z >= mn.z && p.z <= mx.z; };
    if (!inside(from)) return false;
    engine::Vector3 end(engine::Mathf::Clamp(to.x, mn.x, mx.x), to.y, engine::Mathf::Clamp(to.z, mn.z, mx.z));
    if (useNavigationMesh && engine::NavMesh::current()) {
        engine::NavMeshPath path;
        // A partial path would stop the walker short of a reachable-looking door for ever; only a
        // complete one is taken, anything else walks straight.
        if (engine::NavMesh::CalculatePath(from, end, engine::NavMesh::AllAreas, path) &&
            path.status == engine::NavMeshPathStatus::PathComplete && path.corners.size() >= 2) {
            corners = std::move(path.corners);
            return true;
        }
    }
    corners.push_back(from);
    corners.push_back(end);
    return true;
}

}  // namespace platform

#pragma once
// The pathfinding package's scene set-up: its navigation graph, the path queries the requesters use, and
// graph updates inside a box. An update is worked off on a later frame than the one that asked for it;
// then OnGraphsUpdated fires once for it (answering() names the request during that call) and the
// request's own callback, if it gave one, is called.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "packages/GraphUpdateRequest.h"
#include "packages/NavigationGraph.h"

namespace platform {

class PathfindingSet : public engine::Component {
    ENGINE_COMPONENT(PathfindingSet)
public:
    engine::Vector3 graphCenter{0.0f, 0.0f, 0.0f};
    engine::Vector3 graphSize{2000.0f, 200.0f, 2000.0f};
    bool useNavigationMesh = true;

    // The latest created set-up; none once it is destroyed.
    static PathfindingSet* active();

    NavigationGraph* navGraph() { return &graph_; }

    GraphUpdateRequest UpdateGraphs(engine::Bounds bounds,
                                    std::function<void(const GraphUpdateRequest&)> onDone = {});
    bool isUpdating() const { return !queue_.empty(); }
    // The request being answered while OnGraphsUpdated runs; none otherwise.
    const GraphUpdateRequest* answering() const { return answering_; }

    // Fires on the main thread once per finished update, with the set-up that did it.
    static inline engine::Event<PathfindingSet*> OnGraphsUpdated;

    // A path over the graph, its end held inside the graph's bounds: over the scene's walking mesh when
    // there is one and it connects the two points, else a straight run. False (no corners) when `from`
    // lies outside the graph.
    bool CalculatePath(engine::Vector3 from, engine::Vector3 to, std::vector<engine::Vector3>& corners) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pending {
        GraphUpdateRequest request;
        std::function<void(const GraphUpdateRequest&)> onDone;
    };
    NavigationGraph graph_;
    std::vector<Pending> queue_;
    int nextId_ = 1;
    const GraphUpdateRequest* answering_ = nullptr;
};

}  // namespace platform

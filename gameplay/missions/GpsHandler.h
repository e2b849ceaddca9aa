#pragma once
// The city scene's GPS line: the route over the navigation mesh from the ridden vehicle (or the
// officer) to the running mission's target, drawn by the line renderer beside it.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/models/LineRenderer.h"
#include "navigation/NavMeshPath.h"

namespace game {

class GpsHandler final : public engine::Component {
    ENGINE_COMPONENT(GpsHandler)
public:
    // The most corners the line shows; a longer route is cut after its twentieth.
    static constexpr int kMaxPoints = 20;

    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> From;
    engine::Ref<engine::Transform> Target;
    float recalculateDistanceThreshold = 1.0f;
    float reachedTargetThreshold = 1.5f;
    engine::Vector3 lastFromPosition{0.0f, 0.0f, 0.0f};
    std::vector<engine::Vector3> points;
    engine::NavMeshPath path;

    void Start() override;
    void FixedUpdate() override;

private:
    void ClearLine();
    // The target the last route was calculated for: a new one is routed at once, however little
    // the start has moved.
    engine::Ref<engine::Transform> routedTarget_;
};

}  // namespace game

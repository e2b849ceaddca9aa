#pragma once
// Keyboard aid for the pathfinding walker: key E rebuilds the pathfinding graph around a car and then
// sends the walker to the car's side.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace platform {
class PathfindingSet;
struct NavigationGraph;
}  // namespace platform

namespace game {

class EnterCarPathUpdate final : public engine::Component {
    ENGINE_COMPONENT(EnterCarPathUpdate)
public:
    engine::Ref<engine::Transform> car;
    engine::Ref<engine::Transform> player;
    platform::NavigationGraph* navGraph = nullptr;
    bool isUpdating = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartGraphUpdate();
    void OnGraphUpdated(platform::PathfindingSet* setup);
    void MovePlayerToCar();

    // Whose graph navGraph is: it is good only while that set-up lives.
    engine::Ref<platform::PathfindingSet> graphOwner_;
    // The set-up asked and the id of the request this component waits for.
    engine::Ref<platform::PathfindingSet> requestedFrom_;
    int requestId_ = 0;
};

}  // namespace game

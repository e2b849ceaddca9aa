#pragma once
// Owner of a pedestrian loop: templates, waypoints, limit and count, and the timed spawns of AUTO mode.
// Templates are prefabs named by their resource path ("Prefabs/Pedestrians/Walker").
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Prefab;
}

namespace game::PedestrianSystem {

class PedestrianSystemManager final : public engine::Component {
    ENGINE_COMPONENT(PedestrianSystemManager)
public:
    enum class SpawnType : int { SPAWNER = 0, AUTO = 1 };
    static constexpr float kWaypointSpacing = 5.0f;

    SpawnType spawnType = SpawnType::SPAWNER;
    float timeDelay = 3.0f;
    float time = 0.0f;
    std::string waypoint;
    std::vector<std::string> pedestrians;
    int maxSpawnLimit = 3;
    // Live pedestrians spawned and not yet removed.
    int curPedestiansSpawned = 0;
    std::vector<engine::Ref<engine::GameObject>> waypointObjects;

    void Start() override;
    void Update() override;

    // One spawn attempt at a random waypoint of the loop; the last listed one is never drawn.
    void InstantiateAutoPedestrian();
    // A template drawn uniformly; none when there are none or it cannot be loaded.
    std::shared_ptr<engine::Prefab> Get_Pedestrian() const;
    bool CanSpawnPedi() const { return curPedestiansSpawned < maxSpawnLimit; }

    // Tools for building the loop, called by the scene's author.
    void GetWaypoints();
    void AddWaypoint();
    void RemoveLastWaypoint();
};

}  // namespace game::PedestrianSystem

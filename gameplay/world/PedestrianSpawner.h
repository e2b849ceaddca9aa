#pragma once
// The zone that travels with the camera: waypoints entering it spawn pedestrians, pedestrians leaving it
// are removed, and a removal tries one spawn inside the zone 2 seconds later.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "gameplay/world/PedestrianSystemManager.h"

namespace game::PedestrianSystem {

class Waypoint;

class PedestrianSpawner final : public engine::Component {
    ENGINE_COMPONENT(PedestrianSpawner)
public:
    static constexpr float kRespawnDelay = 2.0f;

    // The spawner created last.
    static inline engine::Ref<PedestrianSpawner> Instance;

    bool instantiatePediOnEnter = true;
    bool destroyPediOnExit = true;
    // A respawn may be scheduled: at most one is pending.
    bool afterKillSpawnPedi = true;
    engine::Ref<PedestrianSystemManager> pediSystemManager;
    std::vector<engine::Ref<Waypoint>> inTriggerWaypoints;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void InstantiatePediOnRandomInTriggerWaypoint();
};

}  // namespace game::PedestrianSystem

#include "gameplay/world/PedestrianSpawner.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/math/Random.h"
#include "gameplay/world/Pedestrian.h"
#include "gameplay/world/Waypoint.h"
#include "physics/Collider.h"

namespace game::PedestrianSystem {

void PedestrianSpawner::Reflect(engine::TypeBuilder<PedestrianSpawner>& t) {
    t.Field("instantiatePediOnEnter", &PedestrianSpawner::instantiatePediOnEnter)
        .Field("destroyPediOnExit", &PedestrianSpawner::destroyPediOnExit)
        .Field("afterKillSpawnPedi", &PedestrianSpawner::afterKillSpawnPedi)
        .Field("pediSystemManager", &PedestrianSpawner::pediSystemManager);
}
ENGINE_REGISTER_COMPONENT(PedestrianSpawner);

static engine::StaticReset g_resetPedestrianSpawner([] { PedestrianSpawner::Instance.reset(); });

void PedestrianSpawner::Awake() { Instance.reset(this); }

void PedestrianSpawner::OnEnable() {
    if (pediSystemManager) pediSystemManager->InstantiateAutoPedestrian();
}

void PedestrianSpawner::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Waypoint")) return;
    Waypoint* waypoint = other->GetComponent<Waypoint>();
    if (!waypoint) return;
    if (instantiatePediOnEnter) waypoint->Instatiate_Pedestrian();
    inTriggerWaypoints.emplace_back(waypoint);
}

void PedestrianSpawner::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    if (other->CompareTag("Waypoint")) {
        Waypoint* waypoint = other->GetComponent<Waypoint>();
        auto it = std::find_if(inTriggerWaypoints.begin(), inTriggerWaypoints.end(),
                               [waypoint](const engine::Ref<Waypoint>& w) { return w.get() == waypoint; });
        if (it != inTriggerWaypoints.end()) inTriggerWaypoints.erase(it);
    }
    if (!other->CompareTag("Pedestrian") || !destroyPediOnExit) return;
    if (Pedestrian* pedestrian = other->GetComponent<Pedestrian>())
        pedestrian->DestroyPedestrian(pediSystemManager.get());
    if (afterKillSpawnPedi) {
        Invoke("InstantiatePediOnRandomInTriggerWaypoint", kRespawnDelay,
               [this] { InstantiatePediOnRandomInTriggerWaypoint(); });
        afterKillSpawnPedi = false;
    }
}

void PedestrianSpawner::InstantiatePediOnRandomInTriggerWaypoint() {
    // The pending respawn is over, whatever it found: an empty zone must not end respawning for good.
    afterKillSpawnPedi = true;
    // Waypoints destroyed since they entered are no place to spawn.
    std::erase_if(inTriggerWaypoints, [](const engine::Ref<Waypoint>& w) { return !w; });
    const int n = static_cast<int>(inTriggerWaypoints.size());
    if (n < 1) return;
    const int r = engine::Random::Range(0, n - 1);
    inTriggerWaypoints[static_cast<size_t>(r)]->Instatiate_Pedestrian();
}

}  // namespace game::PedestrianSystem

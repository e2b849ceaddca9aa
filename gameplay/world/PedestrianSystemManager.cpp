#include "gameplay/world/PedestrianSystemManager.h"

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "gameplay/world/Waypoint.h"

namespace game::PedestrianSystem {

void PedestrianSystemManager::Reflect(engine::TypeBuilder<PedestrianSystemManager>& t) {
    t.Field("spawnType", &PedestrianSystemManager::spawnType)
        .Field("timeDelay", &PedestrianSystemManager::timeDelay)
        .Field("waypoint", &PedestrianSystemManager::waypoint)
        .Field("pedestrians", &PedestrianSystemManager::pedestrians)
        .Field("maxSpawnLimit", &PedestrianSystemManager::maxSpawnLimit)
        .Field("curPedestiansSpawned", &PedestrianSystemManager::curPedestiansSpawned)
        .Field("waypointObjects", &PedestrianSystemManager::waypointObjects)
        .Method("GetWaypoints", &PedestrianSystemManager::GetWaypoints)
        .Method("AddWaypoint", &PedestrianSystemManager::AddWaypoint)
        .Method("RemoveLastWaypoint", &PedestrianSystemManager::RemoveLastWaypoint);
}
ENGINE_REGISTER_COMPONENT(PedestrianSystemManager);

void PedestrianSystemManager::Start() { time = timeDelay; }

void PedestrianSystemManager::Update() {
    if (spawnType != SpawnType::AUTO) return;
    time -= engine::Time::deltaTime;
    if (time > 0.0f) return;
    time = timeDelay;
    InstantiateAutoPedestrian();
}

void PedestrianSystemManager::InstantiateAutoPedestrian() {
    const int count = static_cast<int>(waypointObjects.size());
    if (count == 0) return;
    const int r = engine::Random::Range(0, count - 1);
    if (r < 0 || r >= count) return;
    engine::GameObject* go = waypointObjects[static_cast<size_t>(r)].get();
    if (Waypoint* w = go ? go->GetComponent<Waypoint>() : nullptr) w->Instatiate_Pedestrian();
}

std::shared_ptr<engine::Prefab> PedestrianSystemManager::Get_Pedestrian() const {
    if (pedestrians.empty()) return nullptr;
    const int i = engine::Random::Range(0, static_cast<int>(pedestrians.size()));
    return engine::Resources::Load(pedestrians[static_cast<size_t>(i)]);
}

void PedestrianSystemManager::GetWaypoints() {
    waypointObjects.clear();
    for (engine::GameObject* child : gameObject()->ChildObjects()) waypointObjects.emplace_back(child);
}

void PedestrianSystemManager::AddWaypoint() {
    auto templ = engine::Resources::Load(waypoint);
    if (!templ) return;
    engine::GameObject* last = waypointObjects.empty() ? nullptr : waypointObjects.back().get();
    const engine::Transform* from = last ? last->transform() : transform();
    engine::GameObject* copy = engine::Instantiate(templ, from->position() + engine::Vector3(0, 0, kWaypointSpacing),
                                                   from->rotation(), transform());
    if (!copy) return;
    copy->set_name(std::to_string(waypointObjects.size() + 1));
    Waypoint* added = copy->GetComponent<Waypoint>();
    engine::GameObject* first = waypointObjects.empty() ? copy : waypointObjects.front().get();
    if (added) {
        added->nextWaypoint.reset(first ? first->GetComponent<Waypoint>() : nullptr);
        added->manager.reset(this);
    }
    if (Waypoint* old = last ? last->GetComponent<Waypoint>() : nullptr) old->nextWaypoint.reset(added);
    waypointObjects.emplace_back(copy);
}

void PedestrianSystemManager::RemoveLastWaypoint() {
    if (waypointObjects.size() <= 2) {
        engine::Debug::LogError("Not allowed to destroy first two waypoints.");
        return;
    }
    if (engine::GameObject* last = waypointObjects.back().get()) engine::DestroyImmediate(last);
    waypointObjects.pop_back();
    engine::GameObject* first = waypointObjects.front().get();
    engine::GameObject* newLast = waypointObjects.back().get();
    if (Waypoint* w = newLast ? newLast->GetComponent<Waypoint>() : nullptr)
        w->nextWaypoint.reset(first ? first->GetComponent<Waypoint>() : nullptr);
}

}  // namespace game::PedestrianSystem

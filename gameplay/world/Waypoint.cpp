#include "gameplay/world/Waypoint.h"

#include <limits>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/world/Pedestrian.h"
#include "gameplay/world/PedestrianSystemManager.h"

namespace game::PedestrianSystem {

void Waypoint::Reflect(engine::TypeBuilder<Waypoint>& t) {
    t.Field("manager", &Waypoint::manager).Field("nextWaypoint", &Waypoint::nextWaypoint);
}
ENGINE_REGISTER_COMPONENT(Waypoint);

// From the player as he is now: the vehicle he sits in, else the officer on foot.
float Waypoint::GetDistance() const {
    const engine::GameObject* reference = nullptr;
    if (GameManager* gm = GameManager::instance.get()) {
        VehiclePlayer* current = gm->CurrentVehiclePlayer.get();
        if (gm->IsInsideVehicle && current)
            reference = current->gameObject();
        else
            reference = gm->m_ThirdPersonCharacter.get();
    }
    if (!reference) return std::numeric_limits<float>::infinity();
    return engine::Vector3::Distance(transform()->position(), reference->transform()->position());
}

void Waypoint::Instatiate_Pedestrian() {
    PedestrianSystemManager* system = manager.get();
    if (!system || system->curPedestiansSpawned >= system->maxSpawnLimit ||
        !(GetDistance() > kNoSpawnRadius)) {
        engine::Debug::Log("FULL");
        return;
    }
    auto templ = system->Get_Pedestrian();
    if (!templ) return;
    engine::GameObject* copy = engine::Instantiate(templ, transform()->position(), transform()->rotation());
    Pedestrian* pedestrian = copy ? copy->GetComponent<Pedestrian>() : nullptr;
    if (!pedestrian) {
        engine::Debug::LogError("[PedestrianSystemManager] The template " + templ->path() +
                                " has no Pedestrian.");
        if (copy) engine::Destroy(copy);
        return;
    }
    pedestrian->target.reset(GetNextWaypoint());
    pedestrian->CountedBy(system);
    system->curPedestiansSpawned += 1;
}

}  // namespace game::PedestrianSystem

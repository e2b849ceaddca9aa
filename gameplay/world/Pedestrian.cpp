#include "gameplay/world/Pedestrian.h"

#include "engine/core/Engine.h"
#include "gameplay/world/PedestrianSystemManager.h"

namespace game::PedestrianSystem {

void Pedestrian::Reflect(engine::TypeBuilder<Pedestrian>&) {}
ENGINE_REGISTER_COMPONENT(Pedestrian);

void Pedestrian::StopMovement() { stop = true; }

void Pedestrian::StartMovement() { stop = false; }

void Pedestrian::DestroyPedestrian(PedestrianSystemManager* pedestrianSystem) {
    if (isDestroyed) return;
    isDestroyed = true;
    if (pedestrianSystem) pedestrianSystem->curPedestiansSpawned -= 1;
    engine::Destroy(gameObject());
}

}  // namespace game::PedestrianSystem

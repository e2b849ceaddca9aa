#include "gameplay/world/PedestrianSystemManager.h"

namespace game::PedestrianSystem {

void PedestrianSystemManager::Reflect(engine::TypeBuilder<PedestrianSystemManager>& t) {
    t.Field("maxSpawnLimit", &PedestrianSystemManager::maxSpawnLimit);
}
ENGINE_REGISTER_COMPONENT(PedestrianSystemManager);

}  // namespace game::PedestrianSystem

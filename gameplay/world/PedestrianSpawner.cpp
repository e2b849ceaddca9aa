#include "gameplay/world/PedestrianSpawner.h"

#include "engine/core/Statics.h"

namespace game::PedestrianSystem {

void PedestrianSpawner::Reflect(engine::TypeBuilder<PedestrianSpawner>& t) {
    t.Field("pediSystemManager", &PedestrianSpawner::pediSystemManager);
}
ENGINE_REGISTER_COMPONENT(PedestrianSpawner);

static engine::StaticReset g_resetPedestrianSpawner([] { PedestrianSpawner::Instance.reset(); });

void PedestrianSpawner::Awake() { Instance.reset(this); }

}  // namespace game::PedestrianSystem

#pragma once
// The moving zone that spawns and removes pedestrians around the player.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "gameplay/world/PedestrianSystemManager.h"

namespace game::PedestrianSystem {

class PedestrianSpawner final : public engine::Component {
    ENGINE_COMPONENT(PedestrianSpawner)
public:
    // The spawner created last.
    static inline engine::Ref<PedestrianSpawner> Instance;

    engine::Ref<PedestrianSystemManager> pediSystemManager;

    void Awake() override;
};

}  // namespace game::PedestrianSystem

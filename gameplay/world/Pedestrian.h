#pragma once
// One pedestrian of the street.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game::PedestrianSystem {

class PedestrianSystemManager;

class Pedestrian final : public engine::Component {
    ENGINE_COMPONENT(Pedestrian)
public:
    bool isDestroyed = false;
    bool stop = false;

    void StopMovement();
    void StartMovement();
    // Removes the pedestrian once, from the street and from the system's count.
    void DestroyPedestrian(PedestrianSystemManager* pedestrianSystem);
};

}  // namespace game::PedestrianSystem

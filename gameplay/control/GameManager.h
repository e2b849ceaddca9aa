#pragma once
// The controller of the city scene: control modes and the entering, leaving and swapping of
// vehicles.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class UIManager;
class VehiclePlayer;

class GameManager final : public engine::Component {
    ENGINE_COMPONENT(GameManager)
public:
    // The first live instance wins; a later one neither replaces it nor destroys itself.
    static inline engine::Ref<GameManager> instance;

    engine::Ref<UIManager> uIManager;
    // The vehicle being ridden or entered; none on foot.
    engine::Ref<VehiclePlayer> CurrentVehiclePlayer;

    void Awake() override;
};

}  // namespace game

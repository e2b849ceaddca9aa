#pragma once
// Sits on a mission's target object (or on the parent of a thief's target) and points the GPS
// line at `target`: from the officer on foot or from the ridden vehicle, never from the helicopter.
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class GpsHandler;
class VehiclePlayer;

class SetGpsToTarget final : public engine::Component {
    ENGINE_COMPONENT(SetGpsToTarget)
public:
    // The officer's object on foot: the object that carries GameManager's police-man HUD
    // navigation controller. Unset, or answering none, the route starts at the last vehicle.
    static inline std::function<engine::GameObject*()> FindPoliceManObject;

    engine::Ref<GpsHandler> gpsHandler;
    engine::Ref<engine::Transform> target;
    engine::Ref<VehiclePlayer> player;

    void OnEnable() override;
    void OnDisable() override;
    // Points the line from where the player is now; the target object's activation calls it after 2 s.
    void SetGPSAfterDelay();

private:
    void SetGps(engine::Transform* from);
};

}  // namespace game

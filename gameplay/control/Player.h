#pragma once
// The police officer on foot: turns his trigger contacts into the scene's notifications (at a car,
// the helicopter or the motorbike; pedestrians; mission targets) and marks the end of the car's
// enter and exit timelines.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Collider;
}

namespace game {

class VehicleSelect;

class Player final : public engine::Component {
    ENGINE_COMPONENT(Player)
public:
    // (vehicle number of the marker, the touched trigger's object); changed with compare-and-exchange.
    using OnTrigger = engine::AtomicEvent<int, engine::GameObject*>;

    static inline OnTrigger OnTriggerEnterCar;
    static inline OnTrigger OnTriggerExitCar;
    static inline OnTrigger OnTriggerEnterHelicopter;
    static inline OnTrigger OnTriggerExitHelicopter;
    static inline OnTrigger OnTriggerEnterBike;
    static inline OnTrigger OnTriggerExitBike;

    // An instance notification without arguments, changed with compare-and-exchange; raised for the
    // handlers bound to an object only.
    using Notification = engine::AtomicEvent<>;

    Notification OnEnterCarAnimationEnd;
    Notification OnExitCarAnimationEnd;

    // The marker of the vehicle trigger entered last; never cleared.
    engine::Ref<VehicleSelect> vehicleSelect;

    void EnterCarAnimationEnded();
    void ExitCarAnimationEnded();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void EnterVehicleTrigger(engine::Collider* other, const OnTrigger& event);
    void ExitVehicleTrigger(engine::Collider* other, const OnTrigger& event);
};

}  // namespace game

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

    // An instance notification without arguments. Adding and removing swap the handler list with a
    // compare-and-exchange; raising calls only handlers bound to an object, in list order.
    class Notification {
    public:
        using Handler = engine::Delegate<>;
        Notification() : list_(std::make_shared<const std::vector<Handler>>()) {}
        void Add(Handler h);
        void Remove(const Handler& h);
        template <class T, class R>
        void Add(T* target, R (T::*method)()) {
            Add(Handler::Bind(target, method));
        }
        template <class T, class R>
        void Remove(T* target, R (T::*method)()) {
            Remove(Handler::Bind(target, method));
        }
        void Add(void (*fn)()) { Add(Handler::Bind(fn)); }
        void Remove(void (*fn)()) { Remove(Handler::Bind(fn)); }
        bool empty() const { return list_.load()->empty(); }
        void RaiseBound() const;

    private:
        // std::atomic<std::shared_ptr> (a mutex only where ThreadSanitizer cannot see that atomic).
        engine::detail::AtomicSharedPtr<const std::vector<Handler>> list_;
    };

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

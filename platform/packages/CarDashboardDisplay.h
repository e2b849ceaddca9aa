#pragma once
// The car-controller package's dashboard: shows the speed and engine state of one car, and holds the
// object with the on-screen driving buttons in the arrangement the HUD chose.
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace platform {

class CarController;

class CarDashboardDisplay : public engine::Component {
    ENGINE_COMPONENT(CarDashboardDisplay)
public:
    engine::Ref<CarController> car;
    engine::Ref<engine::GameObject> controllerButtons;
    engine::Ref<engine::Text> speedText;  // optional

    void SetCar(CarController* target);
    // Shows the given arrangement; hiding the other one is the caller's business.
    void SetControllerButtons(engine::GameObject* buttons);

    void Update() override;

    int displayedSpeed() const { return displayedSpeed_; }
    bool engineLight() const { return engineLight_; }

private:
    int displayedSpeed_ = 0;
    bool engineLight_ = false;
};

}  // namespace platform

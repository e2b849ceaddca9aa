/*
 * Polls the assigned car on each update and caches its rounded speed and engine state for the
 * getters and the optional text.
 */
#include "packages/CarDashboardDisplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UI.h"
#include "packages/CarController.h"

namespace platform {

void CarDashboardDisplay::Reflect(engine::TypeBuilder<CarDashboardDisplay>& t) {
    t.Field("car", &CarDashboardDisplay::car)
        .Field("controllerButtons", &CarDashboardDisplay::controllerButtons)
        .Field("speedText", &CarDashboardDisplay::speedText);
}
ENGINE_REGISTER_COMPONENT(CarDashboardDisplay);

void CarDashboardDisplay::SetCar(CarController* target) { car.reset(target); }

// Null only drops the reference; the buttons held before keep their active state.
void CarDashboardDisplay::SetControllerButtons(engine::GameObject* buttons) {
    controllerButtons.reset(buttons);
    if (buttons) buttons->SetActive(true);
}

void CarDashboardDisplay::Update() {
    CarController* c = car.get();
    // Speed has no sign, so reversing at 5 m/s shows 18 (km/h); without a car it falls to 0.
    displayedSpeed_ = c ? engine::Mathf::RoundToInt(c->currentSpeed()) : 0;
    engineLight_ = c && c->engineRunning();
    if (engine::Text* text = speedText.get()) text->text = std::to_string(displayedSpeed_);
}

}  // namespace platform

/*
 * Looks up the CarController on its own object once, in Awake; `controller` stays empty on a
 * vehicle that has none.
 */
#include "gameplay/control/VehicleIdentity.h"

#include "packages/CarController.h"

namespace game {

void VehicleIdentity::Reflect(engine::TypeBuilder<VehicleIdentity>& t) {
    t.Field("category", &VehicleIdentity::category).Field("vehicleID", &VehicleIdentity::vehicleID);
}
ENGINE_REGISTER_COMPONENT(VehicleIdentity);

void VehicleIdentity::Awake() { controller.reset(GetComponent<platform::CarController>()); }

}  // namespace game

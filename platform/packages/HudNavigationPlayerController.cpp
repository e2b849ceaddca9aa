/*
 * Gives the straight-line distance from this object to a world point, height included;
 * maxMarkerDistance is registered as a field but does not limit the result.
 */
#include "packages/HudNavigationPlayerController.h"

#include "engine/core/Transform.h"

namespace platform {

void HudNavigationPlayerController::Reflect(engine::TypeBuilder<HudNavigationPlayerController>& t) {
    t.Field("maxMarkerDistance", &HudNavigationPlayerController::maxMarkerDistance);
}
ENGINE_REGISTER_COMPONENT(HudNavigationPlayerController);

float HudNavigationPlayerController::DistanceTo(engine::Vector3 point) const {
    return engine::Vector3::Distance(transform()->position(), point);
}

}  // namespace platform

/*
 * Late in each frame, aims the object at the camera's position brought to the object's own height.
 */
#include "gameplay/world/BillboardY.h"

#include "engine/core/Transform.h"
#include "engine/models/Camera.h"

namespace game {

void BillboardY::Reflect(engine::TypeBuilder<BillboardY>&) {}
ENGINE_REGISTER_COMPONENT(BillboardY);

void BillboardY::LateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vector3 at = camera->transform()->position();
    at.y = transform()->position().y;
    // A camera straight above or below leaves no direction to face, so the heading is kept.
    if ((at - transform()->position()).sqrMagnitude() == 0.0f) return;
    transform()->LookAt(at);
}

}  // namespace game

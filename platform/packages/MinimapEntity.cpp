/*
 * Converts the object's world position to map coordinates through the current MinimapManager and
 * decides whether the marker shows.
 */
#include "packages/MinimapEntity.h"

#include "engine/core/Transform.h"
#include "packages/MinimapManager.h"

namespace platform {

void MinimapEntity::Reflect(engine::TypeBuilder<MinimapEntity>& t) {
    t.Field("icon", &MinimapEntity::icon).Field("clampToEdge", &MinimapEntity::clampToEdge);
}
ENGINE_REGISTER_COMPONENT(MinimapEntity);

bool MinimapEntity::MapPosition(engine::Vector2* out) const {
    MinimapManager* map = MinimapManager::Instance();
    if (!map || !map->isShown() || map->isInterfaceOnly() || !isActiveAndEnabled()) return false;
    engine::Vector2 p = map->ToMap(transform()->position());
    float len = p.magnitude();
    if (len > 1.0f) {
        // A point at (3, 4) has length 5 and is drawn at (0.6, 0.8), keeping its direction;
        // without clamping it is hidden.
        if (!clampToEdge) return false;
        p = p / len;
    }
    if (out) *out = p;
    return true;
}

}  // namespace platform

#pragma once
// The HUD-navigation package's player component: while enabled, its object counts as the player that
// the markers' distances are measured from.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector.h"

namespace platform {

class HudNavigationPlayerController : public engine::Component {
    ENGINE_COMPONENT(HudNavigationPlayerController)
public:
    float maxMarkerDistance = 500.0f;

    // Distance from this player to a world point, for a marker's label.
    float DistanceTo(engine::Vector3 point) const;
};

}  // namespace platform

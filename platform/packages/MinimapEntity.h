#pragma once
// The minimap package's marker on a scene object: drawn on the map while enabled and on the map.
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector.h"

namespace platform {

class MinimapEntity : public engine::Component {
    ENGINE_COMPONENT(MinimapEntity)
public:
    std::string icon;
    bool clampToEdge = true;  // a marker off the map sits on its edge

    // Where the marker is drawn, and whether it is drawn at all (enabled, active, a shown map).
    bool MapPosition(engine::Vector2* out) const;
};

}  // namespace platform

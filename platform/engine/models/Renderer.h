#pragma once
// Something drawn, as a box: `size` around `center` in the object's local frame. The desktop renderer
// draws it as `mesh` ("cube", "cylinder" or "sphere", filling the box) in `color`; headless it answers
// bounds and visibility for culling.
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class Renderer final : public Component {
    ENGINE_COMPONENT(Renderer)
public:
    Vector3 size{1.0f, 1.0f, 1.0f};
    Vector3 center{0.0f, 0.0f, 0.0f};
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
    std::string mesh = "cube";

    // World axis-aligned box around the local box as the Transform places it.
    Bounds bounds() const;
    // Enabled, on an active object, and inside the frustum of at least one enabled camera on an active
    // object.
    bool isVisible() const;
};

}  // namespace engine

#pragma once
// Marks an object's box as navigation source geometry: walkable ground (its top becomes mesh in `area`) or
// an obstacle carved out of the mesh. The box is centre/size in the object's local frame, placed by the
// object's world transform; only the yaw of the rotation is used (ground and buildings stand upright).
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector.h"

namespace engine {

struct NavMeshSourceTriangles;

class NavMeshSurfaceSource final : public Component {
    ENGINE_COMPONENT(NavMeshSurfaceSource)
public:
    bool walkable = true;
    int area = 0;
    Vector3 size{1.0f, 1.0f, 1.0f};
    Vector3 center{0.0f, 0.0f, 0.0f};

    // Adds this box, in world space, to the source geometry.
    void AppendTo(NavMeshSourceTriangles& source) const;

    void Awake() override;
};

}  // namespace engine

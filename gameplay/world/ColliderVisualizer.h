#pragma once
// An outline of its object's collider for the editor's overlay; nothing in the running game. Shapes()
// answers what the overlay draws.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace game {

class ColliderVisualizer final : public engine::Component {
    ENGINE_COMPONENT(ColliderVisualizer)
public:
    struct Shape {
        enum class Kind { Box, Sphere, Mesh } kind = Kind::Box;
        engine::Vector3 center;  // in the object's local space
        engine::Vector3 size;    // boxes
        float radius = 0.0f;     // spheres
    };

    engine::Color fillColor{0, 1, 0, 0.25f};

    // Solid shapes in local space, drawn through the object's local-to-world matrix in fillColor.
    std::vector<Shape> Shapes() const;
};

// Three types with no behaviour that the scene's content may hold.
struct GlobalValues {};

class ManualDraggingMiniMap final : public engine::Component {
    ENGINE_COMPONENT(ManualDraggingMiniMap)
};

class NotificationPermission final : public engine::Component {
    ENGINE_COMPONENT(NotificationPermission)
};

}  // namespace game

/*
 * Describes the object's collider as simple shapes and registers two empty components alongside.
 * Shapes() looks for a box, sphere, capsule and mesh in that order and answers for the first kind
 * found, so an object with several colliders shows just one of them.
 */
#include "gameplay/world/ColliderVisualizer.h"

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"

namespace game {

void ColliderVisualizer::Reflect(engine::TypeBuilder<ColliderVisualizer>& t) {
    t.Field("fillColor", &ColliderVisualizer::fillColor);
}
ENGINE_REGISTER_COMPONENT(ColliderVisualizer);

void ManualDraggingMiniMap::Reflect(engine::TypeBuilder<ManualDraggingMiniMap>&) {}
ENGINE_REGISTER_COMPONENT(ManualDraggingMiniMap);

void NotificationPermission::Reflect(engine::TypeBuilder<NotificationPermission>&) {}
ENGINE_REGISTER_COMPONENT(NotificationPermission);

std::vector<ColliderVisualizer::Shape> ColliderVisualizer::Shapes() const {
    using Kind = Shape::Kind;
    if (auto* box = GetComponent<engine::BoxCollider>()) return {{Kind::Box, box->center, box->size, 0.0f}};
    if (auto* sphere = GetComponent<engine::SphereCollider>())
        return {{Kind::Sphere, sphere->center, {}, sphere->radius}};
    // For example, height 2 and radius 0.5 give an offset of 0.5: the spheres sit half a unit
    // above and below the center and reach the ends at 1 and -1.
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        // The two end spheres along the local up axis.
        const engine::Vector3 offset = engine::Vector3::up() * (capsule->height / 2.0f - capsule->radius);
        return {{Kind::Sphere, capsule->center + offset, {}, capsule->radius},
                {Kind::Sphere, capsule->center - offset, {}, capsule->radius}};
    }
    // The shape carries just its kind, with no vertices; an empty mesh yields no shape.
    if (auto* mesh = GetComponent<engine::MeshCollider>())
        if (!mesh->vertices.empty()) return {{Kind::Mesh, {}, {}, 0.0f}};
    return {};
}

}  // namespace game

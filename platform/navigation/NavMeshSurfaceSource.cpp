#include "navigation/NavMeshSurfaceSource.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "navigation/NavMeshSourceTriangles.h"
#include "navigation/NavigationSystem.h"

namespace engine {

void NavMeshSurfaceSource::Reflect(TypeBuilder<NavMeshSurfaceSource>& t) {
    t.Field("walkable", &NavMeshSurfaceSource::walkable)
        .Field("area", &NavMeshSurfaceSource::area)
        .Field("size", &NavMeshSurfaceSource::size)
        .Field("center", &NavMeshSurfaceSource::center);
}
ENGINE_REGISTER_COMPONENT(NavMeshSurfaceSource);

void NavMeshSurfaceSource::Awake() {
    // The first source of a scene brings the system in; it bakes every source of the scene at once.
    NavigationSystem::Of(Engine::Current());
}

void NavMeshSurfaceSource::AppendTo(NavMeshSourceTriangles& source) const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const Vector3 worldSize(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y),
                            std::fabs(size.z * scale.z));
    source.AddBox(t->TransformPoint(center), worldSize, t->eulerAngles().y, walkable, area);
}

}  // namespace engine

/*
 * Ties a collider component to the physics world: enabling registers it, disabling removes it, and
 * the queries pass its backend handle to that world. Each query first checks that the system
 * exists and the handle is valid, and otherwise gives a neutral answer.
 */
#include "physics/Collider.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "physics/PhysicsSystem.h"

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}
static ComponentRegistrar<Collider> g_registrar_Collider("Collider", true);

void Collider::OnEnable() { PhysicsSystem::Of(Engine::Current()).AddCollider(this); }

void Collider::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Find(Engine::Current())) s->RemoveCollider(this);
}

// Keeps an offset from this, so the block can be found again from the object alone.
// CapsuleCollider passes 12 + 4 + 4 + 4 = 24 bytes, given a Vector3 of three floats, exactly the
// limit.
void Collider::SetShapeFields(const void* first, std::size_t bytes) {
    const std::ptrdiff_t offset = static_cast<const std::byte*>(first) - reinterpret_cast<const std::byte*>(this);
    assert(offset > 0 && bytes > 0 && bytes <= kMaxShapeBytes);
    shapeOffset_ = static_cast<std::uint16_t>(offset);
    shapeBytes_ = static_cast<std::uint8_t>(bytes);
}

Bounds Collider::bounds() const {
    PhysicsSystem* s = PhysicsSystem::Find(Engine::Current());
    return s && id_ != kInvalidId ? s->world().GetColliderBounds(id_) : Bounds{};
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    PhysicsSystem* s = PhysicsSystem::Find(Engine::Current());
    return s && id_ != kInvalidId ? s->world().ClosestPoint(id_, position) : position;
}

// On a miss, or outside the world, hit keeps its old contents.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsSystem* s = PhysicsSystem::Find(Engine::Current());
    if (!s || id_ == kInvalidId) return false;
    RayHit h;
    if (!s->world().RaycastCollider(id_, ray.origin, ray.direction, maxDistance, h)) return false;
    hit = s->MakeHit(h);
    return true;
}

}  // namespace engine

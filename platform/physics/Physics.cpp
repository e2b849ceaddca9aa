/*
 * Forwards static calls to the PhysicsSystem of the current Engine and turns the world's answers
 * back into components. Settings go through Current(), which adds the system when the engine has
 * none; queries go through Find(), which does not, and then report nothing. The world answers with
 * collider ids, and an id that maps to no Collider is left out of the results. The shorter
 * overloads end in the full ones, so these rules sit in one place each.
 */
#include "physics/Physics.h"

#include "engine/core/Engine.h"
#include "physics/PhysicsSystem.h"

namespace engine {

namespace {
PhysicsSystem* Find() { return PhysicsSystem::Find(Engine::Current()); }
// Keeps the bit pattern: AllLayers, which is -1 as an int, becomes 0xFFFFFFFF.
std::uint32_t Mask(int layerMask) { return static_cast<std::uint32_t>(layerMask); }
}  // namespace

Vector3 Physics::gravity() { return PhysicsSystem::Current().world().Gravity(); }
// Since Current() creates a missing system, a value set before the first body exists is kept.
void Physics::set_gravity(Vector3 g) { PhysicsSystem::Current().world().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsSystem::Current().world().QueriesHitTriggers(); }
void Physics::set_queriesHitTriggers(bool hit) { PhysicsSystem::Current().world().SetQueriesHitTriggers(hit); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem::Current().world().SetLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsSystem::Current().world().GetLayerCollision(a, b); }

// Runs the same pass that opens FixedStep; without a system there is nothing to bring up to date.
void Physics::SyncTransforms() {
    if (PhysicsSystem* s = Find()) s->SyncToWorld();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Find();
    if (!s) return false;
    RayHit h;
    // On a miss the caller's hit keeps its old contents.
    if (!s->world().Raycast(origin, direction, h, maxDistance, Mask(layerMask), triggers)) return false;
    hit = s->MakeHit(h);
    // By now hit is overwritten, even when the result is false because the id has no Collider.
    return hit.collider != nullptr;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* s = Find();
    if (!s) return out;
    for (const RayHit& h : s->world().RaycastAll(origin, direction, maxDistance, Mask(layerMask), triggers)) {
        RaycastHit r = s->MakeHit(h);
        // Skipping entries keeps the world's order for the rest.
        if (r.collider) out.push_back(r);
    }
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsSystem* s = Find();
    if (!s) return out;
    for (ColliderId id : s->world().OverlapSphere(center, radius, Mask(layerMask), triggers))
        if (Collider* c = s->ColliderOf(id)) out.push_back(c);
    return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Passes its own mask on, so by default layer 2 is left out here, though OverlapSphere called
    // directly includes it.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

}  // namespace engine

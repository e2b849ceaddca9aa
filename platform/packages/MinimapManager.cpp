/*
 * Keeps the map's visibility and centre, which MinimapEntity reads through Instance to place its
 * marker. LateUpdate takes the centre from the target, and ToMap measures from that stored value.
 */
#include "packages/MinimapManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace platform {
namespace {
engine::Ref<MinimapManager> g_instance;
engine::StaticReset g_reset([] { g_instance.reset(); });
}  // namespace

void MinimapManager::Reflect(engine::TypeBuilder<MinimapManager>& t) {
    t.Field("target", &MinimapManager::target).Field("mapRadius", &MinimapManager::mapRadius);
}
ENGINE_REGISTER_COMPONENT(MinimapManager);

MinimapManager* MinimapManager::Instance() { return g_instance.get(); }

void MinimapManager::Awake() { g_instance.reset(this); }

void MinimapManager::OnDestroy() {
    if (g_instance.get() == this) g_instance.reset();
}

void MinimapManager::Show(bool active, bool interfaceOnly) {
    shown_ = active;
    interfaceOnly_ = interfaceOnly;
}

void MinimapManager::LateUpdate() {
    // If the target is missing, the map stays at the last known centre.
    if (engine::GameObject* t = target.get()) center_ = t->transform()->position();
}

engine::Vector2 MinimapManager::ToMap(engine::Vector3 world) const {
    // A radius of zero or less cannot be divided by, so every point falls on the centre. With
    // radius 120, a point 60 units along x maps to 0.5.
    if (mapRadius <= 0.0f) return engine::Vector2::zero();
    // The map is north-up: world x to the right, world z up.
    return engine::Vector2((world.x - center_.x) / mapRadius, (world.z - center_.z) / mapRadius);
}

}  // namespace platform

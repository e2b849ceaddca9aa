/*
 * Publishes the most recently awakened manager through Instance and registers its camera and
 * player references as fields.
 */
#include "packages/HudNavigationManager.h"

#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace platform {
namespace {
engine::Ref<HudNavigationManager> g_instance;
engine::StaticReset g_reset([] { g_instance.reset(); });
}  // namespace

void HudNavigationManager::Reflect(engine::TypeBuilder<HudNavigationManager>& t) {
    t.Field("playerCamera", &HudNavigationManager::playerCamera)
        .Field("playerTransform", &HudNavigationManager::playerTransform);
}
ENGINE_REGISTER_COMPONENT(HudNavigationManager);

HudNavigationManager* HudNavigationManager::Instance() { return g_instance.get(); }

void HudNavigationManager::Awake() { g_instance.reset(this); }

void HudNavigationManager::OnDestroy() {
    // When a second manager has replaced this one, destroying the older must leave the newer in
    // place.
    if (g_instance.get() == this) g_instance.reset();
}

}  // namespace platform

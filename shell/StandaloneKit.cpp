/*
 * Switches off and destroys its own object on Awake when an AdsManager instance already exists,
 * and otherwise leaves it alone.
 */
#include "shell/StandaloneKit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "monetization/AdsManager.h"

namespace game {

void StandaloneKit::Reflect(engine::TypeBuilder<StandaloneKit>&) {}
ENGINE_REGISTER_COMPONENT(StandaloneKit);

void StandaloneKit::Awake() {
    if (!AdsManager::Instance()) return;
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}

}  // namespace game

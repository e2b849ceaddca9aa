#pragma once
// A restart button's target: reloads the active scene, with the scene controller's handlers taken off
// at once so that nothing of the old scene answers in the frame before the reload.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class SceneRestartHook final : public engine::Component {
    ENGINE_COMPONENT(SceneRestartHook)
public:
    void Restart();
};

}  // namespace game

#pragma once
// Marks the player object for the street lights.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class PlayerController final : public engine::Component {
    ENGINE_COMPONENT(PlayerController)
public:
    static inline engine::Ref<PlayerController> instance;

    void Start() override;
};

}  // namespace game

#pragma once
// A sign that turns to face the main camera about the vertical axis only.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class BillboardY final : public engine::Component {
    ENGINE_COMPONENT(BillboardY)
public:
    void LateUpdate() override;
};

}  // namespace game

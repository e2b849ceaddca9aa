#pragma once
// Shows its targets each time its own object comes on (a leave button with the controls it belongs to).
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

class ActivateOnEnable final : public engine::Component {
    ENGINE_COMPONENT(ActivateOnEnable)
public:
    std::vector<engine::Ref<engine::GameObject>> targets;

    void OnEnable() override;
};

}  // namespace game

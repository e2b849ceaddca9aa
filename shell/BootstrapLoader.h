#pragma once
// Alone in the first scene of the build: hands over to the splash scene as soon as it exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class BootstrapLoader final : public engine::Component {
    ENGINE_COMPONENT(BootstrapLoader)
public:
    std::string splashSceneName = "Splash";
    void Awake() override;
};

}  // namespace game

#pragma once
// Alone in the first scene of the build: hands over to the splash scene as soon as it exists.
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace game {

class BootstrapLoader final : public engine::Component {
    ENGINE_COMPONENT(BootstrapLoader)
public:
    std::string splashSceneName = "Splash";
    void Awake() override;
};

}  // namespace game

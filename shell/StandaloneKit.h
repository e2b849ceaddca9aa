#pragma once
// Lets a shell scene started on its own, without the splash scene, bring the ad kit with it. The
// scene's kit objects sit under this component's object, which comes first on it: when the run's kit
// already exists (the splash scene brought it), the copy switches itself off before any of its parts
// wakes, so its mediation adapter never starts over the live one, and then goes.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class StandaloneKit final : public engine::Component {
    ENGINE_COMPONENT(StandaloneKit)
public:
    void Awake() override;
};

}  // namespace game

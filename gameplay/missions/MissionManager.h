#pragma once
// The city scene's mission system.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class MissionManager final : public engine::Component {
    ENGINE_COMPONENT(MissionManager)
public:
    static inline engine::Ref<MissionManager> Instance;

    bool missionRunning = false;

    void Awake() override;
    // The running mission's target was reached.
    void MissionComplete();
};

}  // namespace game

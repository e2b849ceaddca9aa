#pragma once
// The mission component of each mission zone.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace game {

class MissionData final : public engine::Component {
    ENGINE_COMPONENT(MissionData)
public:
    engine::Ref<engine::Transform> m_TargetTransform;
    // Reaching the target plays a cut-scene, during which the player's cameras are off.
    bool m_IsHaveCutscene = false;

    // Switches the mission's target on once the mission is accepted.
    void SetupGpsIfNeeded();

private:
    void ActivateMissionTarget();
};

}  // namespace game

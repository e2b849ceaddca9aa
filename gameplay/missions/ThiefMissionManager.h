#pragma once
// The find-the-thief mission's object: each showing puts the thief back at his start.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace platform {
class MinimapEntity;
}

namespace game {

class ThiefMissionManager final : public engine::Component {
    ENGINE_COMPONENT(ThiefMissionManager)
public:
    engine::Ref<engine::GameObject> targetToReport;
    engine::Ref<engine::GameObject> thiefScene;
    engine::Ref<platform::MinimapEntity> thiefMinimapicon;
    engine::Vector3 theifInitialPosition;
    engine::Vector3 theifInitialRotaion;

    void OnEnable() override;
};

}  // namespace game

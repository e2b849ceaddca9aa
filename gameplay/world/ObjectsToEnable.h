#pragma once
// A timed switch: each enabling shows and hides scene objects, each after its own delay of game time.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

namespace game {

class ObjectsToEnable final : public engine::Component {
    ENGINE_COMPONENT(ObjectsToEnable)
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
    std::vector<float> timeForObjectsToEnable;
    std::vector<float> timeForObjectsToDisable;

    void OnEnable() override;

private:
    engine::Coroutine SwitchAfter(engine::Ref<engine::GameObject> target, float seconds, bool shown);
};

}  // namespace game

#pragma once
// Shows or hides one scene object from a binding: how content opens a panel from a button.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ObjectSwitch final : public Component {
    ENGINE_COMPONENT(ObjectSwitch)
public:
    Ref<GameObject> target;

    // Without a target both do nothing.
    void Show();
    void Hide();
};

}  // namespace engine

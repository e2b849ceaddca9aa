#pragma once
// The delivery point of a help mission: the box shown there once the helicopter has brought it.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class DisableMedicalBox final : public engine::Component {
    ENGINE_COMPONENT(DisableMedicalBox)
public:
    engine::Ref<engine::GameObject> MedicalBox;
};

}  // namespace game

#pragma once
// The delivery point of a help mission: a box carried in vanishes, and the box shown there once the
// helicopter has brought it. With isMedicalBox false, an object that hides itself `duration` seconds
// after each showing.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class DisableMedicalBox final : public engine::Component {
    ENGINE_COMPONENT(DisableMedicalBox)
public:
    engine::Ref<engine::GameObject> MedicalBox;
    bool isMedicalBox = true;
    float duration = 2.0f;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void disableObject();
};

}  // namespace game

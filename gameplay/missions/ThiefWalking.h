#pragma once
// A character who walks to his target and kneels there; put back at his start when hidden.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}

namespace game {

class ThiefWalking final : public engine::Component {
    ENGINE_COMPONENT(ThiefWalking)
public:
    static constexpr float kWalkSpeed = 1.3f;

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> startPosition;
    engine::Ref<engine::Animator> animator;
    bool walking = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game

/*
 * Declares a component whose movementType picks the kind of motion and whose stop flag suspends
 * it; both are read on every update, while target advances as waypoints are touched.
 */
#pragma once
// The thief of a find-the-thief mission: runs along his waypoint chain, and on past its end.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}
namespace platform {
class MinimapEntity;
}

namespace game {

class Thief final : public engine::Component {
    ENGINE_COMPONENT(Thief)
public:
    enum class MovementType : int { WALK = 0, RUN = 1, STOP = 2 };

    MovementType movementType = MovementType::RUN;
    engine::Ref<engine::Transform> target;
    // Distance per second along the forward axis, used in RUN.
    float runSpeed = 0.2f;
    // Times the frame time, this gives the turn's interpolation factor.
    float rotationSpeed = 1.0f;
    engine::Ref<platform::MinimapEntity> m_MapIcon;
    bool stop = false;
    engine::Ref<engine::Animator> _Animator;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void StopMovement();
    void StartMovement();

private:
    void Movement();
};

}  // namespace game

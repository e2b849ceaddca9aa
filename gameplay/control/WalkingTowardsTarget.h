#pragma once
// The car's walking double on the pathfinding package: walks to its destination's target, then hands
// over to the enter timeline.
#include <vector>

#include "engine/models/Animator.h"
#include "engine/models/Audio.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace platform {
class PathRequester;
class PathFollower;
class DestinationTarget;
}  // namespace platform

namespace game {

class WalkingTowardsTarget final : public engine::Component {
    ENGINE_COMPONENT(WalkingTowardsTarget)
public:
    // A target that cannot be reached must not hold the player in the walk for ever.
    static constexpr float kWalkTimeLimit = 10.0f;

    engine::Ref<platform::PathRequester> pathRequester;
    engine::Ref<platform::PathFollower> ai;
    engine::Ref<engine::Animator> animator;
    engine::Ref<platform::DestinationTarget> destinationSource;
    std::vector<engine::AudioClip> footstepSounds;
    engine::Ref<engine::AudioSource> m_AudioSource;

    // Bound to the walk animation's footstep events.
    void Footstep();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void HandleAnimation();
    void RotateTowardsTarget();
    void Arrive();
    void WalkTimedOut();
};

}  // namespace game

/*
 * Moves a walking double to its destination through the pathfinding package and starts the enter
 * timeline when it gets there. Start gathers the sibling components, and Update measures the
 * distance each frame, either animating and turning the walker or calling Arrive. A time limit set
 * on enabling leads to the same Arrive, so both endings place the walker exactly on the target and
 * deactivate it.
 */
#include "gameplay/control/WalkingTowardsTarget.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/hud/UIManager.h"
#include "packages/DestinationTarget.h"
#include "packages/PathFollower.h"
#include "packages/PathRequester.h"

namespace game {

using engine::Debug;

void WalkingTowardsTarget::Reflect(engine::TypeBuilder<WalkingTowardsTarget>& t) {
    // Footstep is registered by name as well, so that it can be bound from animation data.
    t.Field("footstepSounds", &WalkingTowardsTarget::footstepSounds)
        .Method("Footstep", &WalkingTowardsTarget::Footstep);
}
ENGINE_REGISTER_COMPONENT(WalkingTowardsTarget);

void WalkingTowardsTarget::OnEnable() {
    Invoke("WalkTimedOut", kWalkTimeLimit, [this] { WalkTimedOut(); });
}

void WalkingTowardsTarget::OnDisable() { CancelInvoke("WalkTimedOut"); }

void WalkingTowardsTarget::Start() {
    animator.reset(GetComponent<engine::Animator>());
    pathRequester.reset(GetComponent<platform::PathRequester>());
    destinationSource.reset(GetComponent<platform::DestinationTarget>());
    ai.reset(GetComponent<platform::PathFollower>());
    m_AudioSource.reset(GetComponent<engine::AudioSource>());
    if (!destinationSource)
        Debug::LogError("[WalkingTowardsTarget] " + gameObject()->name() + " has no destination.");
    if (!ai)
        Debug::LogError("[WalkingTowardsTarget] " + gameObject()->name() + " has no path-following agent.");
}

void WalkingTowardsTarget::Update() {
    // With no target there is no distance to test, and the walk ends through the time limit alone.
    if (!destinationSource || !destinationSource->target) return;
    engine::Transform* goal = destinationSource->target.get();
    // Straight-line distance, not the length of the path still to walk.
    float distance = engine::Vector3::Distance(transform()->position(), goal->position());
    if (distance > 1.0f) {
        // Arrive switches the requester off, so a walker enabled again needs it back on to get a
        // path.
        if (pathRequester && !pathRequester->enabled()) pathRequester->set_enabled(true);
        HandleAnimation();
        RotateTowardsTarget();
    } else {
        Arrive();
    }
}

void WalkingTowardsTarget::HandleAnimation() {
    if (animator && ai) animator->SetFloat("Forward", ai->velocity().magnitude());
}

void WalkingTowardsTarget::RotateTowardsTarget() {
    if (!ai) return;
    engine::Vector3 v = ai->velocity();
    if (v.sqrMagnitude() <= 0.1f) return;
    engine::Quaternion look = engine::Quaternion::LookRotation(v);
    transform()->set_rotation(
        engine::Quaternion::Slerp(transform()->rotation(), look, engine::Time::deltaTime * 10.0f));
}

// Paths are stopped before the walker is placed, and the placing closes the last gap of up to one
// unit. Deactivation comes last; without a target the walker stays where it is, but the timeline
// still starts.
void WalkingTowardsTarget::Arrive() {
    CancelInvoke("WalkTimedOut");
    if (pathRequester) pathRequester->set_enabled(false);
    UIManager::EnableTimelineForCarIn();
    if (destinationSource && destinationSource->target) {
        engine::Transform* goal = destinationSource->target.get();
        transform()->SetPositionAndRotation(goal->position(), goal->rotation());
    }
    gameObject()->SetActive(false);
}

void WalkingTowardsTarget::WalkTimedOut() {
    Debug::LogWarning("[WalkingTowardsTarget] " + gameObject()->name() + " did not reach its target in " +
                      std::to_string(static_cast<int>(kWalkTimeLimit)) + " seconds; placed at the target.");
    Arrive();
}

void WalkingTowardsTarget::Footstep() {
    if (footstepSounds.empty()) return;
    if (!m_AudioSource) {
        Debug::LogError("[WalkingTowardsTarget] " + gameObject()->name() +
                        " has footstep clips but no audio source.");
        return;
    }
    // With four clips the index has to fall within 0 to 3, which relies on Range leaving out its
    // upper bound; the empty list was turned away above.
    int i = engine::Random::Range(0, static_cast<int>(footstepSounds.size()));
    m_AudioSource->PlayOneShot(footstepSounds[static_cast<size_t>(i)]);
}

}  // namespace game

/*
 * Turns collisions with the player into damage and runs the car's destruction and recovery. A
 * counted hit goes through CountHit and leads either to a short immunity or to EnemyDied, which
 * schedules ResetState and MissionComplete. A mission failure enters through ResetTransform, which
 * cancels the pending calls and then restores the same state.
 */
#include "gameplay/missions/EnemyHealthManager.h"

#include "engine/core/Debug.h"
#include "gameplay/Show.h"
#include "gameplay/missions/MissionActor.h"
#include "gameplay/missions/MissionManager.h"
#include "packages/CarAIController.h"
#include "packages/CarController.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"

namespace game {

void EnemyHealthManager::Reflect(engine::TypeBuilder<EnemyHealthManager>& t) {
    t.Field("m_SmokeParticles", &EnemyHealthManager::m_SmokeParticles)
        .Field("m_FireParticles", &EnemyHealthManager::m_FireParticles)
        .Field("m_HealthCanvas", &EnemyHealthManager::m_HealthCanvas)
        .Field("m_ParentObject", &EnemyHealthManager::m_ParentObject)
        .Field("m_ResetTransform", &EnemyHealthManager::m_ResetTransform)
        .Field("m_HealthBar", &EnemyHealthManager::m_HealthBar)
        .Field("hitCount", &EnemyHealthManager::hitCount)
        .Field("currentHealth", &EnemyHealthManager::currentHealth)
        .Field("hitByPlayer", &EnemyHealthManager::hitByPlayer);
}
ENGINE_REGISTER_COMPONENT(EnemyHealthManager);

void EnemyHealthManager::Start() {
    hitCount = 3;
    currentHealth = 100.0f;
    hitByPlayer = false;
    Show(m_HealthCanvas, true);
    mRigidbody.reset(GetComponent<engine::Rigidbody>());
    aI_Controller.reset(GetComponent<platform::CarAIController>());
    carController.reset(GetComponent<platform::CarController>());
    // The flag pairs one Add with one Remove, so the static event holds this handler once at most
    // and OnDestroy takes off only what was added.
    if (!subscribed_) {
        MissionManager::OnMissionFailed.Add(this, &EnemyHealthManager::ResetTransform);
        subscribed_ = true;
    }
}

void EnemyHealthManager::OnDestroy() {
    if (subscribed_) MissionManager::OnMissionFailed.Remove(this, &EnemyHealthManager::ResetTransform);
    subscribed_ = false;
}

void EnemyHealthManager::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other =
        collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
    if (!other) return;
    // The tag counts on the body's object or on the very object that was struck, so a tagged child
    // of an untagged body is accepted too.
    if (!other->CompareTag("Player") && !(collision.gameObject && collision.gameObject->CompareTag("Player")))
        return;
    // One ram can report several contacts. After a counted hit the others are ignored for half a
    // second, and after the fatal hit until ResetState clears the flag.
    if (hitByPlayer) return;
    CountHit(other);
}

void EnemyHealthManager::CountHit(engine::GameObject* other) {
    hitByPlayer = true;
    engine::Debug::Log(other->name());
    currentHealth -= kHitDamage;
    hitCount -= 1;
    if (m_HealthBar) m_HealthBar->set_fillAmount(currentHealth / 100.0f);
    SetParticles();
    // Health runs 100, 67, 34, 1. The third hit leaves exactly 1, which is not above 1.0, so the
    // car dies on the same hit that brings hitCount to 0 and lights the fire.
    if (currentHealth > 1.0f)
        Invoke("SetHitBoolFalse", 0.5f, [this] { SetHitBoolFalse(); });
    else
        EnemyDied();
}

void EnemyHealthManager::SetParticles() {
    if (hitCount == 0) {
        Show(m_FireParticles, true);
        Show(m_SmokeParticles, false);
    } else {
        Show(m_SmokeParticles, true);
    }
}

void EnemyHealthManager::SetDrivers(bool on) {
    if (aI_Controller) aI_Controller->set_enabled(on);
    if (carController) carController->set_enabled(on);
}

void EnemyHealthManager::EnemyDied() {
    Show(m_FireParticles, true);
    Show(m_HealthCanvas, false);
    if (mRigidbody) mRigidbody->set_drag(1.5f);
    SetDrivers(false);
    // The timer is called "ResetTransform" but runs ResetState. Going through ResetTransform would
    // cancel the completion that waits beside it, and the mission would not be completed.
    Invoke("ResetTransform", kDeathDelay, [this] { ResetState(); });
    Invoke("MissionComplete", kDeathDelay, [this] { MissionComplete(); });
}

void EnemyHealthManager::ResetTransform() {
    // Reached by a failure: the fight is over, so a death's completion must not pay a later mission.
    CancelInvoke("MissionComplete");
    CancelInvoke("ResetTransform");
    CancelInvoke("SetHitBoolFalse");
    ResetState();
}

// Undoes what EnemyDied did: the drag goes from 1.5 back to 0.05 and both controllers are enabled
// again. Without an m_ResetTransform the car keeps the pose it has.
void EnemyHealthManager::ResetState() {
    if (mRigidbody) mRigidbody->set_drag(0.05f);
    if (m_ResetTransform)
        transform()->SetPositionAndRotation(m_ResetTransform->position(), m_ResetTransform->rotation());
    Show(m_FireParticles, false);
    Show(m_ParentObject, false);
    SetDrivers(true);
    Show(m_HealthCanvas, true);
    if (aI_Controller) aI_Controller->currentWaypointIndex = 0;
    hitCount = 3;
    currentHealth = 100.0f;
    hitByPlayer = false;
    if (m_HealthBar) m_HealthBar->set_fillAmount(1.0f);
    if (aI_Controller) aI_Controller->ResetToInitialState(true);
}

void EnemyHealthManager::MissionComplete() {
    // Only the mission this car belongs to, and only while it runs.
    if (!RunsMissionOf(gameObject())) return;
    if (MissionManager* missions = MissionManager::Instance.get()) missions->MissionComplete();
}

}  // namespace game

/*
 * Decides at scene start whether the policy still has to be accepted. If it was accepted before,
 * Start goes straight to OnPolicyAccepted; otherwise it creates the panel, whose buttons lead back
 * to Accept and VisitWebsite. Both routes start the ad kit first and run the scene's callback
 * second.
 */
#include "monetization/SplashManager.h"

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManager.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/SplashCallback.h"
#include "monetization/SplashPolicyPanel.h"

namespace game {

void SplashManager::Reflect(engine::TypeBuilder<SplashManager>& t) {
    t.Field("Callback", &SplashManager::Callback)
        .Field("resourcePath", &SplashManager::resourcePath)
        .Method("Accept", &SplashManager::Accept)
        .Method("VisitWebsite", &SplashManager::VisitWebsite);
}
ENGINE_REGISTER_COMPONENT(SplashManager);

void SplashManager::Start() {
    if (AdConstants::PolicyAccepted()) {
        OnPolicyAccepted();
        return;
    }
    auto prefab = engine::Resources::Load(resourcePath);
    if (!prefab) {
        // Without the panel nobody could ever accept: say so loudly, the scene stays.
        engine::Debug::LogError("[SplashManager] the policy panel '" + resourcePath + "' could not be loaded");
        return;
    }
    // The instance is kept in PolicyPanel so that Accept can hide it later.
    engine::GameObject* panel = engine::Instantiate(prefab);
    PolicyPanel.reset(panel);
    // The button listeners hold this Ref instead of a bare pointer and test it on each click, so a
    // click after this component is gone does nothing.
    engine::Ref<SplashManager> self(this);
    if (auto* listeners = panel->GetComponentInChildren<SplashPolicyPanel>(true))
        listeners->SetListeners(
            [self] {
                if (self) self->Accept();
            },
            [self] {
                if (self) self->VisitWebsite();
            });
    else
        engine::Debug::LogError("[SplashManager] '" + resourcePath + "' has no SplashPolicyPanel");
    // Reached only when the panel was created, so the log switch is not offered on launches where
    // the policy is already accepted.
    engine::GameObject::Create("MonetizationDebugger")->AddComponent<MonetizationDebugger>();
}

void SplashManager::OnPolicyAccepted() {
    // The kit starts before the callback because the callback may use it, as SplashLoadingDummy
    // does. A missing kit is logged but does not hold the player: the callback still runs.
    if (AdsManager* kit = AdsManager::Instance())
        kit->Initialize_AdNetworks();
    else
        engine::Debug::LogError("[SplashManager] no AdsManager: the kit does not start");
    if (Callback)
        Callback->OnPolicyAccepted();
    else
        engine::Debug::LogError("[SplashManager] Callback is not set on '" + gameObject()->Path() + "'");
}

void SplashManager::Accept() {
    OnPolicyAccepted();
    // Saves the answer that Start checks on the next launch. It comes after OnPolicyAccepted, so
    // if that throws, nothing is saved and the panel stays up.
    AdConstants::AcceptPolicy();
    if (PolicyPanel) PolicyPanel->SetActive(false);
}

void SplashManager::VisitWebsite() {
    if (AdsManager* kit = AdsManager::Instance()) kit->VisitPrivacyPolicy();
}

}  // namespace game

/*
 * Turns connectivity results into one panel that is created when offline and destroyed when
 * online. Visibility picks the source: a poll component added by Initialize, or the scene-change
 * event subscribed in OnEnable. Both end in Hide, which owns the panel's whole life.
 */
#include "monetization/InternetPanelManager.h"

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsRemoteSettings.h"
#include "monetization/CheckInternetOverTime.h"

namespace game {

void InternetPanelManager::Reflect(engine::TypeBuilder<InternetPanelManager>& t) {
    t.Field("Visibility", &InternetPanelManager::Visibility)
        .Field("resourcePath", &InternetPanelManager::resourcePath)
        .Method("Hide", &InternetPanelManager::Hide);
}
ENGINE_REGISTER_COMPONENT(InternetPanelManager);

void InternetPanelManager::Initialize() {
    if (Visibility != PopupStatus::OnUpdateLoop) return;
    auto* poll = gameObject()->AddComponent<CheckInternetOverTime>();
    engine::Ref<InternetPanelManager> self(this);
    // The poll is a separate component holding this callback, so the manager is checked before
    // use.
    poll->SetCallback([self](bool online) {
        if (self) self->Hide(online);
    });
}

void InternetPanelManager::OnEnable() {
    if (Visibility == PopupStatus::OnSceneChange)
        engine::SceneManager::activeSceneChanged.Add(this, &InternetPanelManager::ActiveSceneChanged);
}

void InternetPanelManager::OnDisable() {
    // Done whatever Visibility says, so a mode changed while enabled cannot leave the subscription
    // behind.
    engine::SceneManager::activeSceneChanged.Remove(this, &InternetPanelManager::ActiveSceneChanged);
}

void InternetPanelManager::ActiveSceneChanged(engine::SceneInfo, engine::SceneInfo) {
    Hide(AdConstants::InternetAvailable());
}

void InternetPanelManager::Hide(bool internetStatus) {
    if (internetStatus) {
        if (Panel) engine::Destroy(Panel.get());
        Panel.reset();
        return;
    }
    // Hide(false) comes again at each scene change while offline; the Panel test prevents a second
    // copy.
    if (!AdsManager::RemoteSettings().ShowInternetPopup || Panel) return;
    auto prefab = engine::Resources::Load(resourcePath);
    if (!prefab) {
        engine::Debug::LogError("[InternetPanelManager] the panel '" + resourcePath + "' could not be loaded");
        return;
    }
    engine::GameObject* panel = engine::Instantiate(prefab);
    Panel.reset(panel);
    // Without this the next scene load would destroy the panel while the device may still be
    // offline.
    engine::DontDestroyOnLoad(panel);
}

}  // namespace game

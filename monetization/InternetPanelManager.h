#pragma once
// The connectivity watch: covers the game with the no-internet panel while the device is offline,
// tested at each change of the active scene or once a second (Visibility).
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

namespace game {

class InternetPanelManager final : public engine::Component {
    ENGINE_COMPONENT(InternetPanelManager)
public:
    enum class PopupStatus { NeverShow = 0, OnUpdateLoop = 1, OnSceneChange = 2 };

    PopupStatus Visibility = PopupStatus::OnSceneChange;
    std::string resourcePath = "Prefabs/InternetPanel";
    engine::Ref<engine::GameObject> Panel;

    // Once, from the kit's start-up: the once-a-second poll in OnUpdateLoop mode.
    void Initialize();
    // Online: the panel goes. Offline: the panel comes (when the remote settings allow it).
    void Hide(bool internetStatus);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ActiveSceneChanged(engine::SceneInfo previous, engine::SceneInfo next);
};

}  // namespace game

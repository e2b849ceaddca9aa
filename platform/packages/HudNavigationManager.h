#pragma once
// The HUD-navigation package's scene manager: the markers are drawn for the player's camera and measured
// from the player's transform.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace platform {

class HudNavigationManager : public engine::Component {
    ENGINE_COMPONENT(HudNavigationManager)
public:
    // Any camera component (or the object's transform stands in while the engine has none).
    engine::Ref<engine::Component> playerCamera;
    engine::Ref<engine::Transform> playerTransform;

    void SetPlayerCamera(engine::Component* camera) { playerCamera.reset(camera); }
    void SetPlayerTransform(engine::Transform* player) { playerTransform.reset(player); }

    // The latest created manager; none once it is destroyed.
    static HudNavigationManager* Instance();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace platform

#pragma once
// The helicopter HUD's camera button: switches between the main chase view and the inside view.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class FollowTargetCamera;

class HelicopterCameraButton final : public engine::Component {
    ENGINE_COMPONENT(HelicopterCameraButton)
public:
    engine::Ref<FollowTargetCamera> followTarget;
    engine::Ref<engine::GameObject> InsideCameraView;
    engine::Ref<engine::GameObject> MainCameraView;

    void OnEnable() override;
    void changeHelicopterCamera();

private:
    // The rig and its target's views, looked up again when one is missing (the target is set on boarding).
    bool LookUp();
};

}  // namespace game

/*
 * Flips the helicopter between its chase and inside views and mirrors the choice in the camera
 * rig's insideCamera flag, which the flight controller reads when it tilts the model. The views
 * belong to the rig's current target, so they are reached through the rig, and enabling the button
 * returns to the chase view.
 */
#include "gameplay/control/HelicopterCameraButton.h"

#include "engine/core/Engine.h"
#include "gameplay/control/FollowTargetCamera.h"
#include "gameplay/control/HelicopterController.h"

namespace game {

void HelicopterCameraButton::Reflect(engine::TypeBuilder<HelicopterCameraButton>& t) {
    t.Field("followTarget", &HelicopterCameraButton::followTarget)
        .Field("InsideCameraView", &HelicopterCameraButton::InsideCameraView)
        .Field("MainCameraView", &HelicopterCameraButton::MainCameraView)
        .Method("changeHelicopterCamera", &HelicopterCameraButton::changeHelicopterCamera);
}
ENGINE_REGISTER_COMPONENT(HelicopterCameraButton);

bool HelicopterCameraButton::LookUp() {
    if (!followTarget) followTarget.reset(engine::FindObjectOfType<FollowTargetCamera>());
    FollowTargetCamera* rig = followTarget.get();
    // With no rig or no target the stored views stay as they were and the callers change nothing.
    HelicopterController* heli = rig ? rig->Target.get() : nullptr;
    if (!heli) return false;
    InsideCameraView = heli->InsideCameraView;
    MainCameraView = heli->MainCameraView;
    return InsideCameraView && MainCameraView;
}

void HelicopterCameraButton::OnEnable() {
    followTarget.reset(engine::FindObjectOfType<FollowTargetCamera>());
    if (!LookUp()) return;
    InsideCameraView->SetActive(false);
    MainCameraView->SetActive(true);
    followTarget->insideCamera = false;
}

void HelicopterCameraButton::changeHelicopterCamera() {
    if ((!InsideCameraView || !MainCameraView || !followTarget) && !LookUp()) return;
    // Each view is flipped from its own state, so they alternate only because OnEnable left one on
    // and the other off.
    MainCameraView->SetActive(!MainCameraView->activeSelf());
    InsideCameraView->SetActive(!InsideCameraView->activeSelf());
    followTarget->insideCamera = InsideCameraView->activeSelf();
}

}  // namespace game

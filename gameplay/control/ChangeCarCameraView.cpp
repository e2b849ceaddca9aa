#include "gameplay/control/ChangeCarCameraView.h"

#include "gameplay/control/GameManager.h"
#include "gameplay/hud/UIManager.h"
#include "packages/CarCamera.h"

namespace game {

void ChangeCarCameraView(platform::CarCamera& camera) {
    using platform::CarCameraView;
    // The chase view is always available, so this ends within one round.
    do {
        camera.cameraMode += 1;
        if (camera.cameraMode >= platform::kCarCameraViewCount) camera.cameraMode = 0;
    } while (!camera.IsViewAvailable(static_cast<CarCameraView>(camera.cameraMode)));
    const auto view = static_cast<CarCameraView>(camera.cameraMode);
    camera.SetView(view);
    // Applied, not saved: only the settings panel writes the player's choice.
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->uIManager) gm->uIManager->ApplyInputSystem(view == CarCameraView::Hood ? 1 : 0);
}

}  // namespace game

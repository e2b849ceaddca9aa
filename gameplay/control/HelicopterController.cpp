#include "gameplay/control/HelicopterController.h"

namespace game {

void HelicopterController::Reflect(engine::TypeBuilder<HelicopterController>& t) {
    t.Field("ForwardForce", &HelicopterController::ForwardForce)
        .Field("InsideCameraView", &HelicopterController::InsideCameraView)
        .Field("MainCameraView", &HelicopterController::MainCameraView);
}
ENGINE_REGISTER_COMPONENT(HelicopterController);

}  // namespace game

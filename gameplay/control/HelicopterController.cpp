#include "gameplay/control/HelicopterController.h"

namespace game {

void HelicopterController::Reflect(engine::TypeBuilder<HelicopterController>& t) {
    t.Field("ForwardForce", &HelicopterController::ForwardForce);
}
ENGINE_REGISTER_COMPONENT(HelicopterController);

}  // namespace game

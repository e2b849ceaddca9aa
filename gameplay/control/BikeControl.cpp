#include "gameplay/control/BikeControl.h"

namespace game {

void BikeControl::Reflect(engine::TypeBuilder<BikeControl>&) {}
ENGINE_REGISTER_COMPONENT(BikeControl);

}  // namespace game

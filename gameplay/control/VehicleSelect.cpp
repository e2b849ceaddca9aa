/*
 * Publishes the entry marker's number and type under their field names and registers the
 * component.
 */
#include "gameplay/control/VehicleSelect.h"

namespace game {

void VehicleSelect::Reflect(engine::TypeBuilder<VehicleSelect>& t) {
    t.Field("m_VehicleNumber", &VehicleSelect::m_VehicleNumber)
        .Field("m_VehicleType", &VehicleSelect::m_VehicleType);
}
ENGINE_REGISTER_COMPONENT(VehicleSelect);

}  // namespace game

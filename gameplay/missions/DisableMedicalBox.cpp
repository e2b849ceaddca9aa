#include "gameplay/missions/DisableMedicalBox.h"

namespace game {

void DisableMedicalBox::Reflect(engine::TypeBuilder<DisableMedicalBox>& t) {
    t.Field("MedicalBox", &DisableMedicalBox::MedicalBox);
}
ENGINE_REGISTER_COMPONENT(DisableMedicalBox);

}  // namespace game

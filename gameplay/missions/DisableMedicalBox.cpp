/*
 * One component has two roles, chosen by isMedicalBox: a trigger that makes boxes disappear, or an
 * object that switches itself off some time after it is enabled.
 */
#include "gameplay/missions/DisableMedicalBox.h"

#include "gameplay/missions/MissionActor.h"
#include "physics/Collider.h"

namespace game {

void DisableMedicalBox::Reflect(engine::TypeBuilder<DisableMedicalBox>& t) {
    t.Field("MedicalBox", &DisableMedicalBox::MedicalBox)
        .Field("isMedicalBox", &DisableMedicalBox::isMedicalBox)
        .Field("duration", &DisableMedicalBox::duration);
}
ENGINE_REGISTER_COMPONENT(DisableMedicalBox);

void DisableMedicalBox::OnEnable() {
    if (isMedicalBox) return;
    // Shown again before it hid: the new showing gets its whole duration.
    CancelInvoke("disableObject");
    Invoke("disableObject", duration, [this] { disableObject(); });
}

// The tag is read from the collider itself and not from its attached body, and that collider's own
// object is what gets switched off.
void DisableMedicalBox::OnTriggerEnter(engine::Collider* other) {
    if (!isMedicalBox || !other || !other->CompareTag("MedicalBox")) return;
    other->gameObject()->SetActive(false);
}

void DisableMedicalBox::disableObject() { gameObject()->SetActive(false); }

}  // namespace game

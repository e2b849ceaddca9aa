/*
 * Registers a component whose target and two methods are reachable by name, each method passing a
 * fixed state to the target's SetActive.
 */
#include "engine/ui/ObjectSwitch.h"

namespace engine {

void ObjectSwitch::Reflect(TypeBuilder<ObjectSwitch>& t) {
    t.Field("target", &ObjectSwitch::target)
        .Method("Show", &ObjectSwitch::Show)
        .Method("Hide", &ObjectSwitch::Hide);
}
ENGINE_REGISTER_COMPONENT(ObjectSwitch);

void ObjectSwitch::Show() {
    if (target) target->SetActive(true);
}

void ObjectSwitch::Hide() {
    if (target) target->SetActive(false);
}

}  // namespace engine

#include "gameplay/world/ObjectsToEnable.h"

namespace game {

void ObjectsToEnable::Reflect(engine::TypeBuilder<ObjectsToEnable>& t) {
    t.Field("objectsToEnable", &ObjectsToEnable::objectsToEnable)
        .Field("objectsToDisable", &ObjectsToEnable::objectsToDisable)
        .Field("timeForObjectsToEnable", &ObjectsToEnable::timeForObjectsToEnable)
        .Field("timeForObjectsToDisable", &ObjectsToEnable::timeForObjectsToDisable);
}
ENGINE_REGISTER_COMPONENT(ObjectsToEnable);

void ObjectsToEnable::OnEnable() {
    // An object without its delay (a shorter time list) is left alone.
    for (size_t i = 0; i < objectsToEnable.size() && i < timeForObjectsToEnable.size(); ++i)
        StartCoroutine(SwitchAfter(objectsToEnable[i], timeForObjectsToEnable[i], true));
    for (size_t i = 0; i < objectsToDisable.size() && i < timeForObjectsToDisable.size(); ++i)
        StartCoroutine(SwitchAfter(objectsToDisable[i], timeForObjectsToDisable[i], false));
}

engine::Coroutine ObjectsToEnable::SwitchAfter(engine::Ref<engine::GameObject> target, float seconds,
                                               bool shown) {
    if (seconds > 0.0f)
        co_await engine::WaitForSeconds{seconds};
    else
        co_await engine::NextFrame{};
    if (target) target->SetActive(shown);
}

}  // namespace game

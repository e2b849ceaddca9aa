/*
 * Collects the cars below its object once in Start, then switches each car's object on or off in
 * LateUpdate by its distance from the centre point. Without a centre the cars keep the state they
 * have.
 */
#include "packages/TrafficManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "packages/CarAIController.h"

namespace platform {

void TrafficManager::Reflect(engine::TypeBuilder<TrafficManager>& t) {
    t.Field("centerPoint", &TrafficManager::centerPoint).Field("activeRadius", &TrafficManager::activeRadius);
}
ENGINE_REGISTER_COMPONENT(TrafficManager);

void TrafficManager::Start() {
    cars_.clear();
    for (CarAIController* c : gameObject()->GetComponentsInChildren<CarAIController>(true))
        cars_.emplace_back(c);
}

void TrafficManager::LateUpdate() {
    engine::Transform* center = centerPoint.get();
    if (!center) return;
    const engine::Vector3 c = center->position();
    // Squared distances are compared, which saves a root per car: a radius of 150 becomes 22500.
    const float r2 = activeRadius * activeRadius;
    for (auto& ref : cars_) {
        CarAIController* car = ref.get();
        if (!car) continue;
        engine::GameObject* go = car->gameObject();
        bool near = (go->transform()->position() - c).sqrMagnitude() <= r2;
        // SetActive is called only when a car crosses the radius.
        if (go->activeSelf() != near) go->SetActive(near);
    }
}

int TrafficManager::activeCarCount() const {
    int n = 0;
    // Unlike the activeSelf test above, this leaves out cars under an inactive parent.
    for (auto& ref : cars_)
        if (CarAIController* car = ref.get(); car && car->gameObject()->activeInHierarchy()) ++n;
    return n;
}

}  // namespace platform

#pragma once
// The city traffic package's manager: the traffic cars below its object drive only near the centre
// point; farther ones are parked (their objects inactive) until the centre comes near again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace platform {

class CarAIController;

class TrafficManager : public engine::Component {
    ENGINE_COMPONENT(TrafficManager)
public:
    engine::Ref<engine::Transform> centerPoint;
    float activeRadius = 150.0f;

    void SetCenterPoint(engine::Transform* center) { centerPoint.reset(center); }

    void Start() override;
    void LateUpdate() override;

    int activeCarCount() const;

private:
    std::vector<engine::Ref<CarAIController>> cars_;
};

}  // namespace platform

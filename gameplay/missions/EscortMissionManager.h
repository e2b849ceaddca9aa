#pragma once
// The start of an escort mission: the escorted car appears when the player arrives, and the escort ends
// here, won at the finish or lost when the player falls too far behind.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CarPhysicsMover;

class EscortMissionManager final : public engine::Component {
    ENGINE_COMPONENT(EscortMissionManager)
public:
    engine::Ref<engine::GameObject> m_AIVehicle;
    engine::Ref<engine::GameObject> m_ParentObject;
    engine::Ref<CarPhysicsMover> m_AI_CarController;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Completes (isWin) or fails the escort's own running mission, then puts the escort back.
    void ResetTransform(bool isWin);

private:
    void PutBack();
    // Any failure (a time-out as well) stops the escorted car where the escort would have.
    void OnMissionFailed();

    bool subscribed_ = false;
};

}  // namespace game

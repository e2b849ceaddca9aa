#pragma once
// The help mission: only the helicopter may pick the medical box up, once per start of the mission, and
// carry it to the destination that then appears.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

namespace game {

class InteractionTrigger;
class VehiclePlayer;

class HelpMissionManager final : public engine::Component {
    ENGINE_COMPONENT(HelpMissionManager)
public:
    using MissionUI = engine::Event<>;
    // Called when a vehicle other than the helicopter reaches the pick-up; a plain field the HUD adds to.
    static inline MissionUI HelicopterUI;

    engine::Ref<engine::GameObject> m_MedicationBox;
    engine::Ref<engine::GameObject> m_PositionBox;
    engine::Ref<engine::GameObject> m_Destination;
    engine::Ref<VehiclePlayer> vehiclePlayer;
    bool missionSet = false;
    engine::Vector3 medicalBoxInitialPosition;
    engine::Quaternion medicalBoxInitialRotation = engine::Quaternion::identity();
    engine::Ref<InteractionTrigger> CollectMedicalBoxTrigger;

    void OnEnable() override;
    void OnDisable() override;

private:
    void CallOnTriggerEnter(engine::Collider* other);
    void CallOnTriggerExit(engine::Collider* other);
    void MissionAccepted();

    engine::Ref<InteractionTrigger> subscribedTo_;
};

}  // namespace game

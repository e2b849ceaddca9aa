/*
 * Declares the per-vehicle component together with the static members through which other code can
 * follow vehicles without holding one. The events are shared by the whole class, while the pending
 * mission, its timers and its flags are kept per vehicle. The engine drives the component through
 * the lifecycle and trigger overrides, and the private methods split up the mission and pedestrian
 * work. Scene objects are held as engine::Ref members, which start out empty.
 */
#pragma once
// The component on every enterable vehicle: its identity for this run of the scene, its scene
// references for entering and leaving, and, while ridden, the mission zones, mission targets and
// pedestrians it meets.
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "gameplay/control/VehicleType.h"

namespace engine {
class Collider;
}
namespace platform {
class HudNavigationPlayerController;
}

namespace game {

class MissionData;
class PoliceLights;
class VehicleSelect;
namespace PedestrianSystem {
class Pedestrian;
}

class VehiclePlayer final : public engine::Component {
    ENGINE_COMPONENT(VehiclePlayer)
public:
    // Changed with compare-and-exchange loops; raised on the main thread.
    using PlayerOnTriggerMission = engine::AtomicEvent<MissionData*>;
    using PlayerOnTriggerMissionPrompt = engine::AtomicEvent<MissionData*>;
    using HitPedestrian = engine::AtomicEvent<>;

    // The vehicle created last, not the ridden one (that is GameManager::CurrentVehiclePlayer).
    static inline engine::Ref<VehiclePlayer> Instance;
    // Static events outlive each single vehicle, so a listener bound to an object with a shorter
    // life has to be removed by its owner.
    static inline PlayerOnTriggerMission OnTriggerMission;
    static inline PlayerOnTriggerMission OnTriggerPoliceManMission;
    static inline HitPedestrian PedestrianKilled;
    // Both event aliases name the same type, AtomicEvent<MissionData*>, so the compiler will not
    // notice a prompt handler attached to a trigger event or the reverse.
    static inline PlayerOnTriggerMissionPrompt OnMissionPrompt;
    static inline PlayerOnTriggerMissionPrompt OnPoliceMissionPrompt;

    std::string VehicleName;
    bool policeLightsOn = false;
    std::string VehicleGUID;
    VehicleType m_VehicleType = VehicleType::Bike;
    engine::Ref<engine::GameObject> m_VehicleDriver;
    engine::Ref<engine::Transform> m_SpawningPoint;
    float missionPromptDelay = 2.0f;
    float rejectCooldownDuration = 1.5f;
    engine::Ref<MissionData> pendingMissionData;
    engine::Ref<engine::GameObject> pendingMissionObject;
    engine::Ref<engine::Collider> currentMissionCollider;
    engine::Ref<PoliceLights> policeLights;
    bool missionPopupActive = false;
    bool HasTriggredNewMission = false;
    bool currentIsPolice = false;
    float triggerStayTimer = 0.0f;
    float rejectCooldownTimer = 0.0f;
    engine::Ref<engine::GameObject> ExitTimeline;
    engine::Ref<engine::GameObject> EnterTimeline;
    engine::Ref<engine::GameObject> WalkToCarNPC;
    engine::Ref<platform::HudNavigationPlayerController> m_HudNavController;
    // The member has the same name as its type, hence the game:: qualifier; inside this class the
    // plain name means the member.
    engine::Ref<game::VehicleSelect> VehicleSelect;
    engine::Ref<engine::Transform> m_OutDoorPosition;
    engine::Ref<engine::Transform> CameraTarget;
    engine::Ref<engine::GameObject> ParkingVfx;
    engine::Vector3 InitialPosition{0.0f, 0.0f, 0.0f};
    // Held as three floats, so it has to be converted before it can serve as a Quaternion
    // rotation.
    engine::Vector3 InitialRotation{0.0f, 0.0f, 0.0f};

    // Reads this component's own copy; the VehicleSelect component stores a type of its own, and
    // the two have to be kept in agreement.
    VehicleType vehicleType() const { return m_VehicleType; }
    void ShowParkingVFX();
    void HideParkingVFX();
    void PoliceLightSwitch();
    void ClearPendingMission();
    // Gives a borrowed pointer that is null while no spawning point is assigned, so callers have
    // to test it.
    engine::Transform* SpawnPoint() const { return m_SpawningPoint.get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool IsCurrentVehicle() const;
    void HandleMissionAccepted();
    void HandleMissionRejected();
    void TriggerMissionEvent(MissionData* missionData, engine::GameObject* missionObject);
    void StopPedestrians(PedestrianSystem::Pedestrian* pedestrian);
    void MovementAction(PedestrianSystem::Pedestrian* pedestrian, float speed);
};

}  // namespace game

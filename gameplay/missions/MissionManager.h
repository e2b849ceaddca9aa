#pragma once
// The city scene's mission system.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"

namespace game {

class MissionData;

class MissionManager final : public engine::Component {
    ENGINE_COMPONENT(MissionManager)
public:
    // Changed with compare-and-exchange loops; raised on the main thread.
    using PlayerOnTriggerMission = engine::AtomicEvent<MissionData*>;
    using PlayerOnMissionComplete = engine::AtomicEvent<>;

    static inline engine::Ref<MissionManager> Instance;
    static inline PlayerOnTriggerMission OnTriggerTarget;
    static inline PlayerOnMissionComplete OnMissionCompleted;
    static inline PlayerOnMissionComplete OnMissionFailed;

    bool missionRunning = false;

    void Awake() override;
    // The running mission's target was reached.
    void MissionComplete();
    // Points the route line of the running mission, if any, from the vehicle now ridden.
    void UpdateGPSForCurrentMission();
    // Every mission zone comes back unless a mission runs.
    void ShowAllMissions();
};

}  // namespace game

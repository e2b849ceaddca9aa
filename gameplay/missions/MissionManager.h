#pragma once
// The city scene's mission controller: keeps the missions in the remote order, offers one at a
// time on its own, runs the accepted one against its countdown and ends it as completed or failed,
// telling the scene through five static events.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "gameplay/missions/MissionType.h"
#include "monetization/MissionRemoteSettings.h"

namespace game {

class MissionData;
class UIManager;

class MissionManager final : public engine::Component {
    ENGINE_COMPONENT(MissionManager)
public:
    // Changed with compare-and-exchange loops; raised on the main thread.
    using PlayerOnMissionComplete = engine::AtomicEvent<>;
    using PlayerOnTriggerMission = engine::AtomicEvent<MissionData*>;

    // The live manager; a second one destroys itself.
    static inline engine::Ref<MissionManager> Instance;
    // After the cut-scene, when the mission has one.
    static inline PlayerOnMissionComplete OnMissionCompleted;
    static inline PlayerOnMissionComplete OnMissionFailed;
    static inline PlayerOnTriggerMission OnTriggerTarget;
    static inline PlayerOnTriggerMission ShowMiniMissionUI;
    static inline PlayerOnTriggerMission OnMissionSelectByMobile;

    // The process's remote mission settings (kept, cached and logged by RemoteSettingsCache).
    static const MissionRemoteSettings& RemoteSettings();
    static void SetRemoteSettings(const MissionRemoteSettings& settings);

    std::vector<engine::Ref<MissionData>> m_MissionData;
    // Index for index the target objects of m_MissionData, once the scene has started.
    std::vector<engine::Ref<engine::GameObject>> m_MissionTargets;
    engine::Ref<engine::Text> m_TimerText;
    engine::Ref<engine::Text> CurrentMissionRewardText;
    float m_TimeToShowMissionMiniPanel = 10.0f;

    engine::Ref<MissionData> currMissionData;
    engine::CoroutineHandle missionCallCoroutine;
    float remainingTime = 0.0f;
    bool missionRunning = false;
    engine::Ref<UIManager> uIManager;
    std::int32_t lastMinutes = -1;
    std::int32_t lastSeconds = -1;
    std::string timeBuilder;
    std::int32_t lastMissionIndex = -1;

    MissionManager();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ApplyRemoteSettings();
    void CallCoroutineForMission();
    void StopCoroutineForMission();
    void MissionAccepted();
    void MissionRejected();
    void EndMission();
    void MissionRejectedByMiniPanel();
    void MissionComplete();
    void MissionCompleteCutSceneEnded();
    void MissionFailed();
    void ResetMission();
    void ShowAllMissions();
    void HideAllMissions();
    void UpdateGPSForCurrentMission();
    void MissionSelectByMobile(int missionType);
    std::int32_t GetRemainingTime() const;
    MissionData* GetCurrentMission() const { return currMissionData.get(); }

private:
    engine::Coroutine MissionOfferSequence(float wait);
    void ShowMissionsAfterDelay();
    void MiniMissionUI();
    std::int32_t GetMissionOrderIndex(MissionType type) const;
    void OnPlayerMissionTriggered(MissionData* missionData);
    void DisableAllTargets();
    void UpdateTimer();
    void WriteTimer(const char* text);
    static void SendDesignEvent(const std::string& eventId);

    // Set once this manager has made its subscriptions, so that a second copy destroying itself
    // leaves the live manager's events alone.
    bool subscribed_ = false;
    // A completion waits for its cut-scene; only that end may announce it, and only once.
    bool cutSceneEndPending_ = false;
};

}  // namespace game

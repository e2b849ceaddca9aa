/*
 * Takes one mission at a time from offer to result. An offer comes from a timed coroutine or from
 * a player contact and sets currMissionData; MissionAccepted then makes it a running mission,
 * which Update counts down. MissionComplete or MissionFailed ends it and tells the listeners
 * through static events. EndMission and ResetMission clear the current mission and start the wait
 * for the next offer. missionRunning guards the results, so an accepted mission is either
 * completed or failed, and only once.
 */
#include "gameplay/missions/MissionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/hud/UIManager.h"
#include "gameplay/missions/GpsHandler.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/SetGpsToTarget.h"
#include "monetization/RemoteSettingsCache.h"
#include "services/analytics/DesignEvent.h"

namespace game {

using engine::Debug;

void MissionManager::Reflect(engine::TypeBuilder<MissionManager>& t) {
    t.Field("m_MissionData", &MissionManager::m_MissionData)
        .Field("m_MissionTargets", &MissionManager::m_MissionTargets)
        .Field("m_TimerText", &MissionManager::m_TimerText)
        .Field("CurrentMissionRewardText", &MissionManager::CurrentMissionRewardText)
        .Field("m_TimeToShowMissionMiniPanel", &MissionManager::m_TimeToShowMissionMiniPanel)
        .Method("MissionAccepted", &MissionManager::MissionAccepted)
        .Method("MissionRejected", &MissionManager::MissionRejected)
        .Method("EndMission", &MissionManager::EndMission)
        .Method("MissionRejectedByMiniPanel", &MissionManager::MissionRejectedByMiniPanel)
        .Method("MissionComplete", &MissionManager::MissionComplete)
        .Method("MissionCompleteCutSceneEnded", &MissionManager::MissionCompleteCutSceneEnded)
        .Method("MissionFailed", &MissionManager::MissionFailed)
        .Method("ResetMission", &MissionManager::ResetMission)
        .Method("ShowAllMissions", &MissionManager::ShowAllMissions)
        .Method("HideAllMissions", &MissionManager::HideAllMissions)
        .Method("StopCoroutineForMission", &MissionManager::StopCoroutineForMission)
        .Method("UpdateGPSForCurrentMission", &MissionManager::UpdateGPSForCurrentMission)
        .Method("MissionSelectByMobile", &MissionManager::MissionSelectByMobile);
}
ENGINE_REGISTER_COMPONENT(MissionManager);

// These events are static, so their handlers would remain after the manager is gone. Both its
// destruction and the reset of statics clear them here.
static void ClearMissionEvents() {
    MissionManager::OnMissionCompleted.Clear();
    MissionManager::OnMissionFailed.Clear();
    MissionManager::OnTriggerTarget.Clear();
    MissionManager::ShowMiniMissionUI.Clear();
    MissionManager::OnMissionSelectByMobile.Clear();
}

static engine::StaticReset g_resetMissionManager([] {
    MissionManager::Instance.reset();
    ClearMissionEvents();
});

const MissionRemoteSettings& MissionManager::RemoteSettings() { return RemoteSettingsCache::Mission(); }

void MissionManager::SetRemoteSettings(const MissionRemoteSettings& settings) {
    RemoteSettingsCache::SetMission(settings);
}

// Five characters hold a time such as "02:05", so the timer text normally needs no further
// allocation.
MissionManager::MissionManager() { timeBuilder.reserve(5); }

void MissionManager::Awake() {
    // A second manager destroys its own object and leaves Instance with the first. Start then
    // returns early for it, so it never subscribes.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance.reset(this);
    uIManager.reset(engine::FindObjectOfType<UIManager>());
}

void MissionManager::Start() {
    if (Instance.get() != this) return;
    VehiclePlayer::OnTriggerMission.Add(this, &MissionManager::OnPlayerMissionTriggered);
    if (UIManager* hud = uIManager.get()) hud->OnPlayerRestartMission.Add(this, &MissionManager::ShowAllMissions);
    subscribed_ = true;
    // The first sequence takes the scene's waiting time; the remote one applies from the next.
    CallCoroutineForMission();
    ApplyRemoteSettings();
}

void MissionManager::OnDestroy() {
    // A duplicate returns here; otherwise it would clear the events that the remaining manager is
    // still using.
    if (!subscribed_) return;
    VehiclePlayer::OnTriggerMission.Remove(this, &MissionManager::OnPlayerMissionTriggered);
    if (UIManager* hud = uIManager.get()) hud->OnPlayerRestartMission.Remove(this, &MissionManager::ShowAllMissions);
    ClearMissionEvents();
}

void MissionManager::Update() {
    if (missionRunning) UpdateTimer();
}

std::int32_t MissionManager::GetMissionOrderIndex(MissionType type) const {
    const MissionRemoteSettings& rs = RemoteSettings();
    switch (type) {
        case MissionType::ReportToOffice: return rs.ReportToOffice;
        case MissionType::StopCar: return rs.StopCar;
        case MissionType::FindThief: return rs.FindThief;
        case MissionType::ProvideHelp: return rs.ProvideHelp;
        case MissionType::FollowVehicle: return rs.FollowVehicle;
    }
    // A value outside the listed kinds gets -1, which sorts before an order of 0 or more.
    return -1;
}

void MissionManager::ApplyRemoteSettings() {
    m_TimeToShowMissionMiniPanel = static_cast<float>(RemoteSettings().NotificationTimer);
    auto key = [this](const engine::Ref<MissionData>& m) { return m ? GetMissionOrderIndex(m->m_MissionType) : -1; };
    // Missions with the orders 2, 0 and 1 end up as 0, 1, 2. The stable sort keeps missions of
    // equal order in the sequence they had, and an empty entry has the key -1.
    std::stable_sort(m_MissionData.begin(), m_MissionData.end(),
                     [&](const engine::Ref<MissionData>& a, const engine::Ref<MissionData>& b) { return key(a) < key(b); });
    // The targets are filled again from the sorted missions, so that index i means the same
    // mission in both lists. If the lengths differ, the rest of the longer list is left as it is.
    const size_t n = std::min(m_MissionData.size(), m_MissionTargets.size());
    for (size_t i = 0; i < n; ++i) {
        MissionData* m = m_MissionData[i].get();
        m_MissionTargets[i].reset(m && m->m_TargetTransform ? m->m_TargetTransform->gameObject() : nullptr);
    }
}

void MissionManager::CallCoroutineForMission() {
    if (missionRunning || !RemoteSettings().EnableMissionManager) return;
    // Stopping the earlier sequence first means that a repeated call restarts the wait and does
    // not lead to two offers.
    StopCoroutineForMission();
    missionCallCoroutine = StartCoroutine(MissionOfferSequence(m_TimeToShowMissionMiniPanel));
}

void MissionManager::StopCoroutineForMission() {
    if (missionCallCoroutine) StopCoroutine(missionCallCoroutine);
    missionCallCoroutine = engine::CoroutineHandle();
}

engine::Coroutine MissionManager::MissionOfferSequence(float wait) {
    co_await engine::WaitForSeconds{wait};
    // Checked after the wait, because the scene can change during it. Unequal lengths only skip
    // the target check, and the offer can still follow. A visible target ends the sequence, and
    // the next offer needs a new CallCoroutineForMission.
    if (m_MissionData.size() != m_MissionTargets.size()) {
        Debug::LogWarning("MissionData and MissionTargets length mismatch!");
    } else {
        // A target still showing belongs to a mission that is not over yet.
        for (const auto& target : m_MissionTargets)
            if (target && target->activeInHierarchy()) co_return;
    }
    if (!missionRunning) MiniMissionUI();
}

namespace {
// The mission's story in the trace: offered, accepted, completed, failed.
void TraceMission(const char* event, const MissionData* mission) {
    if (mission) engine::trace::Emit("mission", {{"event", event}, {"mission", MissionTypeName(mission->m_MissionType)}});
}
}  // namespace

void MissionManager::MiniMissionUI() {
    // An empty list would make the modulo below divide by zero.
    if (m_MissionData.empty()) return;
    // Offers go round the list: with three missions, index 2 is followed by (2 + 1) % 3 = 0.
    lastMissionIndex = (lastMissionIndex + 1) % static_cast<std::int32_t>(m_MissionData.size());
    currMissionData = m_MissionData[static_cast<size_t>(lastMissionIndex)];
    TraceMission("offered", currMissionData.get());
    ShowMiniMissionUI.Invoke(currMissionData.get());
}

// The mission the player touched becomes the current one. lastMissionIndex is not moved, so the
// timed offers later go on from where they were.
void MissionManager::OnPlayerMissionTriggered(MissionData* missionData) {
    currMissionData.reset(missionData);
    TraceMission("offered", missionData);
}

// Needs a current mission, set by an offer or by MissionSelectByMobile; without one it does
// nothing.
void MissionManager::MissionAccepted() {
    MissionData* mission = currMissionData.get();
    if (!mission) return;
    if (CurrentMissionRewardText) CurrentMissionRewardText->text = std::to_string(mission->m_MissionReward);
    missionRunning = true;
    remainingTime = mission->m_MissionTimer;
    if (mission->m_TargetTransform) mission->m_TargetTransform->gameObject()->SetActive(true);
    // The mission objects are hidden while one mission runs, and the pending wait is dropped with
    // them, so no timed offer interrupts it.
    HideAllMissions();
    StopCoroutineForMission();
    TraceMission("accepted", mission);
    SendDesignEvent("GamePlayScene:Mission:" + MissionTypeName(mission->m_MissionType) + ":Accepted");
}

void MissionManager::UpdateTimer() {
    if (remainingTime > 0.0f) {
        remainingTime -= engine::Time::deltaTime;
        // The last step can take the time below zero. It is shown as zero for that frame, and the
        // failure follows on the next update.
        const float shown = std::max(remainingTime, 0.0f);
        // For example, 125.7 seconds give 2 minutes and 5 seconds, written as "02:05".
        const auto minutes = static_cast<std::int32_t>(std::floor(shown / 60.0f));
        const auto seconds = static_cast<std::int32_t>(std::floor(std::fmod(shown, 60.0f)));
        // The text is rebuilt only when a shown number changes, about once a second instead of on
        // every frame.
        if (minutes == lastMinutes && seconds == lastSeconds) return;
        lastMinutes = minutes;
        lastSeconds = seconds;
        timeBuilder.clear();
        if (minutes < 10) timeBuilder += '0';
        timeBuilder += std::to_string(minutes);
        timeBuilder += ':';
        if (seconds < 10) timeBuilder += '0';
        timeBuilder += std::to_string(seconds);
        if (m_TimerText) m_TimerText->text = timeBuilder;
    } else {
        remainingTime = 0.0f;
        WriteTimer("00:00");
        // MissionFailed clears missionRunning, so Update does not come back to this branch. The
        // closing message is written after it and so replaces whatever a failure handler may have
        // put in the timer text.
        MissionFailed();
        WriteTimer("Time's Up!");
    }
}

void MissionManager::WriteTimer(const char* text) {
    if (m_TimerText) m_TimerText->text = text;
}

// The fraction is cut off, so 59.9 seconds are returned as 59.
std::int32_t MissionManager::GetRemainingTime() const { return static_cast<std::int32_t>(remainingTime); }

void MissionManager::DisableAllTargets() {
    for (const auto& target : m_MissionTargets)
        if (target) target->SetActive(false);
}

void MissionManager::MissionComplete() {
    // Once a mission has ended (or none was accepted) a target reached pays nothing.
    if (!missionRunning) {
        Debug::Log("[MissionManager] MissionComplete ignored: no mission is running");
        return;
    }
    DisableAllTargets();
    // Lowered before any event is raised, so a handler that calls MissionComplete or MissionFailed
    // again is ignored.
    missionRunning = false;
    // Held in a local pointer because a completion handler may call EndMission, which clears
    // currMissionData, while the lines after the event still use the mission.
    MissionData* mission = currMissionData.get();
    if (!mission) return;
    // With a cut-scene, OnMissionCompleted waits for MissionCompleteCutSceneEnded. The trace,
    // OnTriggerTarget and the design event go out at once in both cases.
    if (mission->m_IsHaveCutscene) {
        if (mission->m_MissionCutscene) mission->m_MissionCutscene->SetActive(true);
        cutSceneEndPending_ = true;
    } else {
        OnMissionCompleted.Invoke();
    }
    TraceMission("completed", mission);
    OnTriggerTarget.Invoke(mission);
    SendDesignEvent("GamePlayScene:Mission:" + MissionTypeName(mission->m_MissionType) + ":Succeed");
}

void MissionManager::MissionCompleteCutSceneEnded() {
    if (!cutSceneEndPending_) return;
    // Lowered before the event, so a second report of the same ending completes nothing.
    // EndMission and ResetMission lower it too, which drops an ending that arrives late.
    cutSceneEndPending_ = false;
    OnMissionCompleted.Invoke();
}

void MissionManager::MissionFailed() {
    // A mission fails once. Its targets stay as they are: the running flag keeps a failed mission
    // from being paid, and each actor puts its own objects back when its mission fails.
    if (!missionRunning) {
        Debug::Log("[MissionManager] MissionFailed ignored: no mission is running");
        return;
    }
    remainingTime = 0.0f;
    missionRunning = false;
    TraceMission("failed", currMissionData.get());
    OnMissionFailed.Invoke();
    // Read again after the handlers, since one of them may have cleared the current mission; in
    // that case no design event is sent.
    if (MissionData* mission = currMissionData.get())
        SendDesignEvent("GamePlayScene:Mission:" + MissionTypeName(mission->m_MissionType) + ":Failed");
}

// Starts a new wait for an offer and brings the mission objects back after seven seconds. If
// another mission is running by then, ShowAllMissions leaves them hidden.
void MissionManager::MissionRejected() {
    missionRunning = false;
    SendDesignEvent("GamePlayScene:Mission Rejected");
    CallCoroutineForMission();
    Invoke("ShowMissionsAfterDelay", 7.0f, [this] { ShowMissionsAfterDelay(); });
}

void MissionManager::EndMission() {
    // Must be lowered before CallCoroutineForMission, which returns at once while a mission runs.
    // The mission's own objects are not touched here; ResetMission is the one that switches them
    // off.
    missionRunning = false;
    remainingTime = 0.0f;
    currMissionData.reset();
    cutSceneEndPending_ = false;
    CallCoroutineForMission();
}

// Unlike MissionRejected, this starts no new wait for an offer and only schedules the return of
// the mission objects.
void MissionManager::MissionRejectedByMiniPanel() {
    SendDesignEvent("GamePlayScene:Mission Rejected By Mini Panel");
    Invoke("ShowMissionsAfterDelay", 7.0f, [this] { ShowMissionsAfterDelay(); });
}

void MissionManager::ShowMissionsAfterDelay() { ShowAllMissions(); }

void MissionManager::ResetMission() {
    MissionData* mission = currMissionData.get();
    // Without a current mission nothing changes, and a wait already in progress is not restarted.
    if (!mission) return;
    mission->ResetMissionState();
    // A GpsHandler that lacks an end clears its line on the next physics step, so no route to the
    // dropped target stays on show.
    if (auto* gps = engine::FindObjectOfType<GpsHandler>()) {
        gps->From.reset();
        gps->Target.reset();
    }
    if (mission->m_TargetTransform) mission->m_TargetTransform->gameObject()->SetActive(false);
    mission->gameObject()->SetActive(false);
    missionRunning = false;
    remainingTime = 0.0f;
    currMissionData.reset();
    cutSceneEndPending_ = false;
    CallCoroutineForMission();
}

void MissionManager::ShowAllMissions() {
    // Keeps a restart event or a delayed call from bringing back the objects that MissionAccepted
    // has hidden.
    if (missionRunning) return;
    for (const auto& mission : m_MissionData)
        if (mission) mission->gameObject()->SetActive(true);
}

void MissionManager::HideAllMissions() {
    for (const auto& mission : m_MissionData)
        if (mission) mission->gameObject()->SetActive(false);
}

void MissionManager::UpdateGPSForCurrentMission() {
    MissionData* mission = currMissionData.get();
    if (!missionRunning || !mission || !mission->m_TargetTransform) return;
    // The pointer component is looked for on the target's own object; if there is none, the route
    // stays as it is.
    if (auto* pointer = mission->m_TargetTransform->gameObject()->GetComponent<SetGpsToTarget>())
        pointer->SetGPSAfterDelay();
}

void MissionManager::MissionSelectByMobile(int missionType) {
    // The mission in hand is dropped first, and stays dropped if no entry matches. The wait this
    // may start is stopped again by MissionAccepted when a match is found.
    ResetMission();
    for (const auto& entry : m_MissionData) {
        MissionData* mission = entry.get();
        if (!mission || static_cast<int>(mission->m_MissionType) != missionType) continue;
        // A mission without its target could never be completed: the next one of the kind is tried.
        if (!mission->m_TargetTransform) {
            Debug::LogError("[MissionManager] Target is not assigned! " + mission->gameObject()->Path() +
                            " is skipped.");
            continue;
        }
        // Set before MissionAccepted, which reads it. Listeners hear of the choice while the
        // mission is not yet running, and the first usable entry in list order wins.
        currMissionData.reset(mission);
        OnMissionSelectByMobile.Invoke(mission);
        MissionAccepted();
        return;
    }
}

void MissionManager::SendDesignEvent(const std::string& eventId) { platform::DesignEvent::Send(eventId); }

}  // namespace game

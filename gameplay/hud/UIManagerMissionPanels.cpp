// The mission half of the HUD: the zone and mini offers, the timer, the complete and failed panels.
#include "gameplay/hud/UIManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/models/Audio.h"
#include "gameplay/Show.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/HelpMissionManager.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "monetization/AdsManager.h"
#include "shell/DataManager.h"
#include "services/analytics/DesignEvent.h"

namespace game {

using engine::Debug;
using engine::GameObject;

namespace {

// These singletons can be absent, so the calls below test the pointer before using it.
GameManager* Gm() { return GameManager::instance.get(); }
MissionManager* Missions() { return MissionManager::Instance.get(); }
void Interstitial(const char* placement) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(placement);
}
// A text that is not set in the scene is skipped, so a HUD without some of the labels still runs
// the mission flow.
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
// A panel that is not set counts as hidden. Without a mini panel, ShowMiniMissionUI still starts
// its countdown, which then finds nothing shown after its first second and ends without accepting.
bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

// Adds or removes the whole set of handlers; the flag makes a repeated call with the same value do
// nothing, so no handler is added twice. The events belong to other classes, not to this HUD, so a
// handler left on them would still be called after the HUD is gone. Each Add therefore needs its
// matching Remove in the other branch.
void UIManager::SubscribeMissions(bool on) {
    if (on == missionsSubscribed_) return;
    missionsSubscribed_ = on;
    if (on) {
        VehiclePlayer::OnMissionPrompt.Add(this, &UIManager::ShowUIToStartMission);
        VehiclePlayer::OnPoliceMissionPrompt.Add(this, &UIManager::ShowUIToStartPoliceManMission);
        MissionManager::ShowMiniMissionUI.Add(this, &UIManager::ShowMiniMissionUI);
        MissionManager::OnMissionSelectByMobile.Add(this, &UIManager::MissionAcceptedByMobile);
        MissionManager::OnTriggerTarget.Add(this, &UIManager::ShowMissionCompleteUI);
        MissionManager::OnMissionCompleted.Add(this, &UIManager::MissionComleted);
        MissionManager::OnMissionFailed.Add(this, &UIManager::MissionFailed);
        HelpMissionManager::HelicopterUI.Add(this, &UIManager::RequireHelicopterUI);
    } else {
        VehiclePlayer::OnMissionPrompt.Remove(this, &UIManager::ShowUIToStartMission);
        VehiclePlayer::OnPoliceMissionPrompt.Remove(this, &UIManager::ShowUIToStartPoliceManMission);
        MissionManager::ShowMiniMissionUI.Remove(this, &UIManager::ShowMiniMissionUI);
        MissionManager::OnMissionSelectByMobile.Remove(this, &UIManager::MissionAcceptedByMobile);
        MissionManager::OnTriggerTarget.Remove(this, &UIManager::ShowMissionCompleteUI);
        MissionManager::OnMissionCompleted.Remove(this, &UIManager::MissionComleted);
        MissionManager::OnMissionFailed.Remove(this, &UIManager::MissionFailed);
        HelpMissionManager::HelicopterUI.Remove(this, &UIManager::RequireHelicopterUI);
    }
}

// The mission is remembered at once, but its texts and panel wait for the action given to the
// fade. That action holds its own reference, so a later prompt that changes m_CurMissionData
// cannot change what this one writes. With a null mission the panel still opens, with the texts it
// had before.
void UIManager::ShowUIToStartMission(MissionData* missionData) {
    m_CurMissionData.reset(missionData);
    DisableAllControls();
    Interstitial("Mission_Panel_Appear");
    engine::Ref<MissionData> shown(missionData);
    FadeImage([this, shown] {
        if (MissionData* m = shown.get()) {
            Write(m_MissionText, m->m_MissionText);
            Write(m_MissionTitle, m->m_MissionTitle);
        }
        Show(m_MissionPanel, true);
    });
}

// Uses its own panel and texts, and asks for no interstitial. The controls hidden here come back
// through AcceptMissionPoliceman or RejectMissionPoliceman.
void UIManager::ShowUIToStartPoliceManMission(MissionData* missionData) {
    DisableAllControls();
    engine::Ref<MissionData> shown(missionData);
    FadeImage([this, shown] {
        if (MissionData* m = shown.get()) {
            Write(m_PoliceManMissionText, m->m_MissionText);
            Write(m_PoliceManMissionTitle, m->m_MissionTitle);
        }
        Show(m_PoliceManMissionPanel, true);
    });
}

// The zone prompt's answer. EnableSelectedControls brings back the control set that
// ShowUIToStartMission hid.
void UIManager::AcceptMission() {
    Show(m_MissionPanel, false);
    Show(m_TimerPanel, true);
    EnableSelectedControls();
    // First: through the current vehicle the raise hands the zone's mission to the manager.
    OnPlayerSelectMission.Invoke();
    if (MissionManager* mm = Missions()) mm->MissionAccepted();
}

// Hiding the mini offer also stops its countdown, which could otherwise accept a mission after
// this refusal. The event is raised before the manager hears of the rejection.
void UIManager::RejectMission() {
    HideMiniMissionUI();
    Show(m_MissionPanel, false);
    EnableSelectedControls();
    OnPlayerRejectMission.Invoke();
    if (MissionManager* mm = Missions()) mm->MissionRejected();
}

// The offer panel's answer, reached from its button through AcceptMissionBound or from
// CoroutineToAcceptMission when the count runs out. The argument decides only whether an
// interstitial is asked for; the other steps run either way.
void UIManager::AcceptMission(bool miniGame) {
    if (miniGame) Interstitial("MiniMissionAccepted");
    HideMiniMissionUI();
    Show(m_MissionPanel, false);
    Show(m_TimerPanel, true);
    EnableSelectedControls();
    OnPlayerSelectMission.Invoke();
    if (MissionManager* mm = Missions()) mm->MissionAccepted();
}

// Unlike the zone prompt's refusal, this ends the mission in the manager first and then reports
// the rejection as the mini panel's.
void UIManager::RejectMission(bool IsMiniGame) {
    if (IsMiniGame) Interstitial("MiniMissionRejected");
    HideMiniMissionUI();
    Show(m_MissionPanel, false);
    EnableSelectedControls();
    OnPlayerRejectMission.Invoke();
    if (MissionManager* mm = Missions()) {
        mm->EndMission();
        mm->MissionRejectedByMiniPanel();
    }
}

// The two forms are not interchangeable: AcceptMission(false) would also close the mini offer and
// stop its countdown, which AcceptMission() leaves alone.
void UIManager::AcceptMissionBound(bool miniGame) {
    if (miniGame)
        AcceptMission(true);
    else
        AcceptMission();
}

// Passing false straight on would be wrong here: RejectMission(false) ends the mission and calls
// MissionRejectedByMiniPanel, while the zone prompt's refusal must reach MissionRejected.
void UIManager::RejectMissionBound(bool IsMiniGame) {
    if (IsMiniGame)
        RejectMission(true);
    else
        RejectMission();
}

void UIManager::AcceptMissionPoliceman() {
    Show(m_PoliceManMissionPanel, false);
    // The flag has to be chosen before EnableSelectedControls, which reads the flags to decide
    // which control set returns.
    OnlyFlag(policeManControls);
    EnableSelectedControls();
    OnPlayerSelectMission.Invoke();
}

// Closes both prompt panels and raises the rejection event; the mission manager is not called
// directly from here.
void UIManager::RejectMissionPoliceman() {
    Show(m_PoliceManMissionPanel, false);
    Show(m_MissionPanel, false);
    EnableSelectedControls();
    OnPlayerRejectMission.Invoke();
}

void UIManager::ShowMiniMissionUI(MissionData* missionData) {
    // An offer already on screen wins. The return comes before m_CurMissionData changes, so the
    // mission, the texts and the countdown keep belonging together.
    if (Shown(m_MissionMiniPanel)) return;
    m_CurMissionData.reset(missionData);
    if (missionData) {
        Write(m_MissionMiniText, missionData->m_MissionText);
        Write(m_MissionMiniTitle, missionData->m_MissionTitle);
    }
    Show(m_MissionMiniPanel, true);
    // The panel may have been hidden while the old countdown was still waiting out its second.
    // Left running, it would see the new panel and count alongside the new one.
    if (MissionAcceptCounter) StopCoroutine(MissionAcceptCounter);
    MissionAcceptCounter = StartCoroutine(CoroutineToAcceptMission());
}

// Writes "(9)" at once, then one number lower after each second, and accepts the offer when "(0)"
// is reached, nine seconds after the start. The lambda may hold counter by reference because both
// live in the coroutine's frame across the waits.
engine::Coroutine UIManager::CoroutineToAcceptMission() {
    int counter = kOfferCountdown;
    auto writeCounter = [this, &counter] { Write(m_MissionCounterText, "(" + std::to_string(counter) + ")"); };
    writeCounter();
    if (m_MissionMiniPanel)
        if (auto* audio = m_MissionMiniPanel->GetComponent<engine::AudioSource>()) audio->Play();
    engine::WaitForSeconds oneSecond{1.0f};
    do {
        co_await oneSecond;
        --counter;
        writeCounter();
        GameManager* gm = Gm();
        // With no current vehicle there is no zone to take over, so only a hidden panel can end
        // the offer early.
        VehiclePlayer* current = gm ? gm->CurrentVehiclePlayer.get() : nullptr;
        // A mission zone has taken over: the offer goes without an answer.
        if (!Shown(m_MissionMiniPanel) || (current && current->HasTriggredNewMission)) {
            Show(m_MissionMiniPanel, false);
            co_return;
        }
    } while (counter > 0);
    if (Shown(m_MissionMiniPanel)) AcceptMission(true);
}

// Can be called with no offer open. The handle is cleared after the stop, so the next call or
// offer does not try to stop the same countdown again.
void UIManager::HideMiniMissionUI() {
    if (MissionAcceptCounter) {
        StopCoroutine(MissionAcceptCounter);
        MissionAcceptCounter = {};
    }
    Write(m_MissionMiniText, "");
    Write(m_MissionMiniTitle, "");
    Show(m_MissionMiniPanel, false);
}

// The phone's choice needs no prompt, so any open offer is closed first, countdown included.
// m_CurMissionData must be set before ShowInfoMissionPanel, which takes its texts from there.
void UIManager::MissionAcceptedByMobile(MissionData* missionData) {
    HideMiniMissionUI();
    m_CurMissionData.reset(missionData);
    Show(m_MissionPanel, false);
    Show(m_TimerPanel, true);
    EnableSelectedControls();
    OnPlayerSelectMission.Invoke();
    ShowInfoMissionPanel();
    // A second choice within the 3 seconds gets its own 3 seconds.
    CancelInvoke("HideInfoMissionPanel");
    // The name is the key by which CancelInvoke finds the pending call, so the two strings must
    // stay equal.
    Invoke("HideInfoMissionPanel", kInfoPanelSeconds, [this] { HideInfoMissionPanel(); });
}

void UIManager::ShowInfoMissionPanel() {
    if (MissionData* m = m_CurMissionData.get()) {
        Write(m_MissionInfoText, m->m_MissionText);
        Write(m_MissionInfoTitle, m->m_MissionTitle);
    }
    Show(m_MissionInfoPanel, true);
}

void UIManager::HideInfoMissionPanel() {
    Write(m_MissionInfoText, "");
    Write(m_MissionInfoTitle, "");
    Show(m_MissionInfoPanel, false);
}

// Opens no panel yet: it notes which mission is to be paid and hides the controls. MissionComleted
// does the rest when the completion event arrives.
void UIManager::ShowMissionCompleteUI(MissionData* missionData) {
    completedMission_.reset(missionData);
    DisableAllControls();
}

void UIManager::MissionComleted() {
    Show(m_TimerPanel, false);
    Interstitial("LevelComplete");
    FadeImage([this] {
        // The rank and rating panels appear only while the stored rank is still 0; SetRank is
        // called in the same step, before the completion panel opens.
        if (DataManager::GetRank() == 0) {
            DataManager::SetRank();
            Show(m_InappRatePanel, true);
            Show(m_PoliceRankPanel, true);
        }
        Show(m_MissionCompletePanel, true);
        PayReward();
    });
}

// Prefers the mission whose target was reached and falls back on the one last shown. Clearing
// completedMission_ keeps a later completion from paying this mission again. For example, a reward
// of 500 adds 500 coins and leaves lastReward_ at 500, from which the double reward adds another
// 500. With no mission at all, lastReward_ becomes 0.
void UIManager::PayReward() {
    MissionData* paid = completedMission_ ? completedMission_.get() : m_CurMissionData.get();
    completedMission_.reset();
    lastReward_ = paid ? paid->m_MissionReward : 0;
    if (paid) {
        DataManager::AddCoins(lastReward_);
        engine::trace::Emit("mission", {{"event", "rewarded"},
                                        {"mission", MissionTypeName(paid->m_MissionType)},
                                        {"amount", lastReward_}});
    }
}

// Pays nothing. The controls stay hidden behind the failed panel until NextMissions restores them.
void UIManager::MissionFailed() {
    Interstitial("LevelFailed");
    Show(m_TimerPanel, false);
    DisableAllControls();
    FadeImage([this] { Show(m_MissionFailedPanel, true); });
    platform::DesignEvent::Send("LevelFailed");
}

// Serves both end panels, so it hides both without asking which was open. The manager is reset
// before OnPlayerRestartMission is raised, so its handlers run after the reset.
void UIManager::NextMissions() {
    Show(m_MissionCompletePanel, false);
    Show(m_MissionFailedPanel, false);
    if (MissionManager* mm = Missions()) mm->ResetMission();
    EnableSelectedControls();
    OnPlayerRestartMission.Invoke();
    platform::DesignEvent::Send("NextMissionBtn:Clicked");
}

// Only asks for the ad; coins are added in DoubleRewardGranted, when the reward callback arrives.
// Without an ads manager the completion panel simply stays open.
void UIManager::DoubleRewardOnReward() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewarded(AdsManager::RewardAction(this, &UIManager::DoubleRewardGranted), "DoubleReward:Clicked");
}

// The ad watched pays the reward a second time and goes on as the next-mission button does, so
// that the finished mission does not block the offers.
void UIManager::DoubleRewardGranted() {
    Show(m_MissionCompletePanel, false);
    if (lastReward_ > 0) {
        DataManager::AddCoins(lastReward_);
        engine::trace::Emit("mission", {{"event", "rewarded"}, {"amount", lastReward_}, {"doubled", true}});
    }
    // Cleared once paid, so a second callback for the same completion adds no coins.
    lastReward_ = 0;
    if (MissionManager* mm = Missions()) mm->ResetMission();
    EnableSelectedControls();
    OnPlayerRestartMission.Invoke();
    platform::DesignEvent::Send("DoubleReward:Clicked");
}

void UIManager::RequireHelicopterUI() { Show(m_HelicopterRequiredPanel, true); }

// The number is ignored, since the mission uses the one helicopter held by the game manager. A
// player already in it gets a toast and returns before any ad is requested.
void UIManager::ReplaceHelicopterForMission(int) {
    GameManager* gm = Gm();
    if (!gm) return;
    VehiclePlayer* current = gm->CurrentVehiclePlayer.get();
    if (current && gm->m_Helicopter && current->gameObject() == gm->m_Helicopter.get()) {
        Show(gm->VehicleAlreadySelectedToast, true);
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewarded(nullptr, "MobilePurchaseHelicopter");
    // Handed over at once, behind the fade, whether or not the ad is watched.
    FadeImage(nullptr);
    gm->IsFromMobile = true;
    Show(m_HelicopterRequiredPanel, false);
    VehiclePlayer* heli = gm->m_Helicopter ? gm->m_Helicopter->GetComponent<VehiclePlayer>() : nullptr;
    if (!heli) {
        Debug::LogError("[UIManager] The mission's helicopter or its VehiclePlayer is missing; no swap.");
        return;
    }
    // The GUID is stored first, then the change event is raised with it, and only then does the
    // player enter that helicopter.
    enterIndexGUID = heli->VehicleGUID;
    OnPlayerChangeWithHelicopter.Invoke(enterIndexGUID);
    PlayerEnterInHelicopter(enterIndexGUID);
}

}  // namespace game

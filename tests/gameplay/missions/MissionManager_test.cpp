// The mission controller in a small city scene: five mission zones in a scene order unlike the
// remote one, their targets, the HUD's two labels and the GPS line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/UI.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/GpsHandler.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/missions/SetGpsToTarget.h"

namespace gameplay_test {
namespace {

using game::MissionData;
using game::MissionManager;
using game::MissionRemoteSettings;
using game::MissionType;

// One row per zone. The name becomes the zone's object name and title, and with "Target" added the
// name of its target, so StopCar pairs with StopCarTarget. Tests find missions by this name, so
// the rows need different ones.
struct Zone {
    const char* name;
    MissionType type;
    int reward;
    float timer;
};
// Scene order; the default remote order is office, help, thief, stop car, follow.
const Zone kZones[] = {
    {"StopCar", MissionType::StopCar, 300, 120.0f},     {"Follow", MissionType::FollowVehicle, 400, 150.0f},
    {"Office", MissionType::ReportToOffice, 100, 60.0f}, {"Thief", MissionType::FindThief, 200, 90.0f},
    {"Help", MissionType::ProvideHelp, 500, 180.0f},
};

// Open builds the scene under given remote settings, subscribes to the manager's static events and
// steps one frame so the manager starts. Tests then call the manager directly or let engine_
// advance time, and compare what piled up: the event strings, the times of the offers and the
// captured design events. The manager reorders its mission list at the start, so missions are
// looked up by zone name and not by index.
class MissionManagerTest : public SceneTest {
protected:
    // Capturing stops before the base class tears the scene down, so nothing traced during the
    // teardown is recorded for the next test.
    void TearDown() override {
        engine::trace::StopCapture();
        engine::trace::ClearCaptured();
        SceneTest::TearDown();
    }

    // `remote` is the process's mission settings when the scene starts; `extra` adds to the scene.
    void Open(const MissionRemoteSettings& remote = {}, std::function<void(MissionManager*)> extra = {}) {
        // The settings have to be in place before the load: the mission order and the offer wait
        // are taken over when the scene starts, and a later change no longer reaches them.
        MissionManager::SetRemoteSettings(remote);
        Load([extra] {
            auto* car = Make("Car", {0, 0, -20})->AddComponent<game::VehiclePlayer>();
            car->m_VehicleType = game::VehicleType::Car;
            // The vehicle is needed only as the current one, from whose transform the route
            // starts, so its component stays disabled.
            car->set_enabled(false);
            Make("GameManager")->AddComponent<game::GameManager>()->CurrentVehiclePlayer.reset(car);
            GameObject* line = Make("GPS");
            line->AddComponent<game::GpsHandler>();
            line->SetActive(false);

            auto* manager = Make("MissionManager")->AddComponent<MissionManager>();
            manager->m_TimerText.reset(Make("TimerText")->AddComponent<engine::Text>());
            manager->CurrentMissionRewardText.reset(Make("RewardText")->AddComponent<engine::Text>());
            float x = 0;
            for (const Zone& z : kZones) {
                // x grows here and is reused for the target, so zone and target share it: StopCar
                // stands at 30, Follow at 60, and so on to Help at 150. The target lies 50 further
                // along z.
                GameObject* zone = Make(z.name, {x += 30, 0, 0}, "Mission");
                Box(zone, {10, 10, 10}, true);
                GameObject* target = Make(std::string(z.name) + "Target", {x, 0, 50}, "MissionTarget");
                Box(target, {4, 4, 4}, true);
                auto* pointer = target->AddComponent<game::SetGpsToTarget>();
                pointer->gpsHandler.reset(line->GetComponent<game::GpsHandler>());
                pointer->target.reset(target->transform());
                // Targets start switched off. One that is showing holds back the offers, and its
                // pointer would begin its delay towards the GPS line.
                target->SetActive(false);
                auto* m = zone->AddComponent<MissionData>();
                m->m_MissionType = z.type;
                m->m_MissionReward = z.reward;
                m->m_MissionTimer = z.timer;
                m->m_MissionTitle = z.name;
                m->m_TargetTransform.reset(target->transform());
                manager->m_MissionData.emplace_back(m);
                manager->m_MissionTargets.emplace_back();  // written when the scene starts
            }
            // Runs after the five zones are in the lists and before the manager starts, so
            // missions added here come last in scene order and still take part in the sorting.
            if (extra) extra(manager);
        });
        engine::trace::StartCapture();
        manager = MissionManager::Instance.get();
        ASSERT_NE(manager, nullptr);
        // Subscribing follows the load because a manager's destruction empties these static
        // events, which matters when a test opens a second scene. It precedes the first frame so
        // that nothing sent while the scene starts is missed.
        Listen();
        engine_.StepFrame();  // the scene starts
    }

    // Turns the static events into plain strings in one list, so a test can check what was
    // announced and in which order with a single comparison. Events that carry a mission are
    // written as "kind:zone", for example "offer:Office".
    void Listen() {
        MissionManager::OnMissionCompleted.Add(
            engine::Delegate<>::Lambda(this, "completed", [this] { events.push_back("completed"); }));
        MissionManager::OnMissionFailed.Add(
            engine::Delegate<>::Lambda(this, "failed", [this] { events.push_back("failed"); }));
        auto named = [this](const char* kind) {
            return engine::Delegate<MissionData*>::Lambda(this, kind, [this, kind](MissionData* m) {
                events.push_back(std::string(kind) + ":" + (m ? m->gameObject()->name() : "none"));
                // kind is a char pointer, so it is wrapped in a string to compare the text and not
                // the address.
                if (std::string(kind) == "offer") offerTimes.push_back(engine::Time::time);
            });
        };
        MissionManager::OnTriggerTarget.Add(named("target"));
        MissionManager::ShowMiniMissionUI.Add(named("offer"));
        MissionManager::OnMissionSelectByMobile.Add(named("mobile"));
    }

    // Goes through the manager's own list, so it works before and after the reordering. The first
    // match wins, and an unknown name gives null.
    MissionData* Mission(const char* zoneName) const {
        for (const auto& m : manager->m_MissionData)
            if (m && m->gameObject()->name() == zoneName) return m.get();
        return nullptr;
    }
    // Needs a zone that exists and still has its target; neither is checked here.
    GameObject* Target(const char* zoneName) const { return Mission(zoneName)->m_TargetTransform->gameObject(); }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const auto& m : manager->m_MissionData) out.push_back(m->gameObject()->name());
        return out;
    }
    // The mission system's own design events (the scene controller sends its session event too).
    static std::vector<std::string> DesignEvents() {
        std::vector<std::string> out;
        for (const auto& r : engine::trace::Captured("design_event")) {
            std::string id = r["id"].get<std::string>();
            // rfind with position 0 is a prefix test. It keeps both
            // "GamePlayScene:Mission:StopCar:Accepted" and "GamePlayScene:Mission Rejected", since
            // the prefix ends before the colon.
            if (id.rfind("GamePlayScene:Mission", 0) == 0) out.push_back(std::move(id));
        }
        return out;
    }
    // A zone's mission accepted as the HUD does it: the vehicle hands it over, then the accept.
    void AcceptInZone(const char* zoneName) {
        // The order matters: this call makes the mission current, and accepting without a current
        // mission does nothing.
        game::VehiclePlayer::OnTriggerMission.Invoke(Mission(zoneName));
        manager->MissionAccepted();
    }
    // True as soon as one zone is active. A false result therefore proves that all are hidden,
    // while a true one does not prove that all are back.
    bool AnyZoneShown() const {
        for (const auto& m : manager->m_MissionData)
            if (m->gameObject()->activeSelf()) return true;
        return false;
    }
    std::string Label() const { return manager->m_TimerText->text; }
    size_t Offers() const { return offerTimes.size(); }

    // Set anew by each Open, because the manager belongs to the loaded scene.
    MissionManager* manager = nullptr;
    std::vector<std::string> events;
    std::vector<float> offerTimes;
};

// Zone names as the default remote indexes sort them; the scene itself lists StopCar, Follow,
// Office, Thief, Help.
const std::vector<std::string> kDefaultOrder = {"Office", "Help", "Thief", "StopCar", "Follow"};

// --- the remote order ---

TEST_F(MissionManagerTest, MissionsFollowTheDefaultRemoteOrderWithTheirTargets) {
    Open();
    EXPECT_EQ(Order(), kDefaultOrder);
    ASSERT_EQ(manager->m_MissionTargets.size(), 5u);
    // The two lists run in parallel: after the sorting, entry i of the targets must belong to
    // entry i of the missions.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(manager->m_MissionTargets[i].get(), manager->m_MissionData[i]->m_TargetTransform->gameObject()) << i;
}

TEST_F(MissionManagerTest, EqualRemoteIndexesKeepTheSceneOrderAndNegativeOnesComeFirst) {
    MissionRemoteSettings remote;
    remote.ReportToOffice = remote.ProvideHelp = remote.FindThief = remote.FollowVehicle = 1;
    remote.StopCar = 1;
    // Follow alone drops to -3 and moves to the front. The other five missions tie at 1, so their
    // scene order must survive, with StopCarAgain last because it was added last. A sort that is
    // not stable could break this.
    remote.FollowVehicle = -3;
    Open(remote, [](MissionManager* m) {
        // A second stop-car mission, after the first in the scene.
        auto* again = Make("StopCarAgain", {0, 0, 90}, "Mission")->AddComponent<MissionData>();
        again->m_MissionType = MissionType::StopCar;
        m->m_MissionData.emplace_back(again);
        m->m_MissionTargets.emplace_back();
    });
    EXPECT_EQ(Order(), (std::vector<std::string>{"Follow", "StopCar", "Office", "Thief", "Help", "StopCarAgain"}));
}

TEST_F(MissionManagerTest, AShortTargetListIsWrittenOnlyAsFarAsItGoesAndTheOfferStillComes) {
    // With room for two targets, the sorted missions Office and Help fill the list, which is why
    // index 1 is compared with Help's target. Thief would be index 2 and is left out.
    Open({}, [](MissionManager* m) { m->m_MissionTargets.resize(2); });
    ASSERT_EQ(manager->m_MissionTargets.size(), 2u);
    EXPECT_EQ(manager->m_MissionTargets[1].get(), Target("Help"));
    Target("Thief")->SetActive(true);  // not in the list, so not checked
    // Just past the scene's default wait of 10 seconds, when the first offer is due.
    engine_.RunSeconds(10.1f);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "MissionData and MissionTargets length mismatch!"), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"offer:Office"}));
}

// --- the offer cycle ---

TEST_F(MissionManagerTest, FirstOfferWaitsTheScenesIntervalThenEveryLaterOneTheRemoteTimerRoundRobin) {
    struct Case {
        float sceneWait;
        int notificationTimer;
    };
    // The second pass opens a new scene within the same test, so the recorded events and times are
    // cleared first and the counts start from zero again.
    for (Case c : {Case{10.0f, 80}, Case{4.0f, 30}}) {
        SCOPED_TRACE(c.sceneWait);
        MissionRemoteSettings remote;
        remote.NotificationTimer = c.notificationTimer;
        events.clear();
        offerTimes.clear();
        Open(remote, [c](MissionManager* m) { m->m_TimeToShowMissionMiniPanel = c.sceneWait; });
        const float start = engine::Time::time;
        // Once the scene has started, the field already holds the remote timer, for example 80,
        // although the first wait still runs on the scene's own 10 seconds.
        EXPECT_EQ(manager->m_TimeToShowMissionMiniPanel, static_cast<float>(c.notificationTimer));
        // The two runs bracket the due time: at 9.95 seconds there is no offer yet, at 10.05 there
        // is one. The tolerance below leaves room for the length of a frame.
        engine_.RunSeconds(c.sceneWait - 0.05f);
        EXPECT_EQ(Offers(), 0u);
        engine_.RunSeconds(0.1f);
        ASSERT_EQ(Offers(), 1u);
        EXPECT_NEAR(offerTimes[0] - start, c.sceneWait, 0.03f);

        // Rejected, accepted and completed, left alone: the index runs on whatever happens.
        for (int k = 1; k <= 6; ++k) {
            // Taken before the answer to the offer, because that answer is what restarts the wait.
            const float restarted = engine::Time::time;
            // k = 1 and 4 accept, complete and reset, k = 2 and 5 reject, k = 3 and 6 turn down
            // the mini panel. All three ways must restart the cycle and leave the running index
            // alone.
            switch (k % 3) {
                case 0: manager->EndMission(); manager->MissionRejectedByMiniPanel(); break;
                case 1: manager->MissionAccepted(); manager->MissionComplete(); manager->ResetMission(); break;
                case 2: manager->MissionRejected(); break;
            }
            engine_.RunSeconds(static_cast<float>(c.notificationTimer) - 0.1f);
            EXPECT_EQ(Offers(), static_cast<size_t>(k)) << "offer " << k << " came early";
            engine_.RunSeconds(0.2f);
            ASSERT_EQ(Offers(), static_cast<size_t>(k + 1)) << "offer " << k;
            EXPECT_NEAR(offerTimes.back() - restarted, static_cast<float>(c.notificationTimer), 0.03f);
            // Offer k + 1 is checked here. The first was Office at index 0, so k = 4 gives Follow,
            // k = 5 wraps round to Office and k = 6 gives Help.
            EXPECT_EQ(manager->GetCurrentMission()->gameObject()->name(), kDefaultOrder[(k) % 5]);
        }
        EXPECT_EQ(manager->lastMissionIndex, 6 % 5);
    }
}

TEST_F(MissionManagerTest, AnOfferLeftUnansweredBringsNoFurtherOffer) {
    Open();
    // If the cycle went on by itself, offers would come at 10, 90, 170 and 250 seconds. Just one
    // comes, because the next wait starts when the player answers.
    engine_.RunSeconds(300.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"offer:Office"}));
}

TEST_F(MissionManagerTest, OffersSwitchedOffRemotelyNeverComeButZonesAndThePhoneStillStartMissions) {
    MissionRemoteSettings remote;
    remote.EnableMissionManager = false;
    Open(remote);
    engine_.RunSeconds(100.0f);
    // Rejecting and ending both restart the cycle when offers are enabled, so these calls show
    // that the switch is checked at the restart as well as at the scene's start.
    manager->MissionRejected();
    manager->EndMission();
    engine_.RunSeconds(200.0f);
    EXPECT_EQ(Offers(), 0u);
    EXPECT_FALSE(manager->missionCallCoroutine);

    AcceptInZone("Thief");
    EXPECT_TRUE(manager->missionRunning);
    // The phone call arrives while Thief is running: that mission is reset and StopCar takes its
    // place within the same call.
    manager->MissionSelectByMobile(static_cast<int>(MissionType::StopCar));
    EXPECT_TRUE(manager->missionRunning);
    EXPECT_EQ(manager->GetCurrentMission(), Mission("StopCar"));
}

TEST_F(MissionManagerTest, SettingsArrivingLaterSwitchOffersAtOnceButOrderAndWaitOnlyNextScene) {
    Open();
    engine_.RunSeconds(10.1f);
    ASSERT_EQ(Offers(), 1u);
    MissionRemoteSettings later;
    // This switch is read when the cycle restarts, so the EndMission below brings no new offer.
    // The timer of 5 and the index of -1 are left for the next scene: the wait stays 80 and Follow
    // stays last.
    later.EnableMissionManager = false;
    later.NotificationTimer = 5;
    later.FollowVehicle = -1;
    MissionManager::SetRemoteSettings(later);
    manager->EndMission();
    engine_.RunSeconds(200.0f);
    EXPECT_EQ(Offers(), 1u);
    EXPECT_EQ(Order(), kDefaultOrder);
    EXPECT_EQ(manager->m_TimeToShowMissionMiniPanel, 80.0f);
}

TEST_F(MissionManagerTest, AShowingTargetStopsTheOfferUntilTheCycleIsRestarted) {
    Open();
    // Office is the mission due to be offered, yet Follow's target holds it back: a showing target
    // in the list is enough, whichever mission it belongs to.
    Target("Follow")->SetActive(true);
    engine_.RunSeconds(200.0f);
    EXPECT_EQ(Offers(), 0u);
    // Hiding the target does not revive the stopped cycle; the rejection does, with the full 80
    // seconds. The offer is still Office, so the suppressed one did not use up an index.
    Target("Follow")->SetActive(false);
    manager->MissionRejected();
    engine_.RunSeconds(80.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"offer:Office"}));
}

TEST_F(MissionManagerTest, AcceptingStopsThePendingOfferAndARunningMissionStartsNone) {
    Open();
    // Half of the first 10 seconds, so an offer is still pending when the mission is accepted.
    engine_.RunSeconds(5.0f);
    AcceptInZone("Help");
    EXPECT_FALSE(manager->missionCallCoroutine);
    // Asking for a new cycle directly is refused too while a mission runs.
    manager->CallCoroutineForMission();
    EXPECT_FALSE(manager->missionCallCoroutine);
    // Well past the moment of the stopped offer, but far short of Help's 180 seconds, so the
    // mission is still running.
    engine_.RunSeconds(30.0f);
    EXPECT_EQ(Offers(), 0u);
}

// --- accepting and the countdown ---

TEST_F(MissionManagerTest, AcceptingStartsTheMissionHidesTheZonesAndReportsIt) {
    Open();
    AcceptInZone("StopCar");
    EXPECT_TRUE(manager->missionRunning);
    // No frame has passed since the accept, so the limit is still whole.
    EXPECT_EQ(manager->remainingTime, 120.0f);
    EXPECT_EQ(manager->CurrentMissionRewardText->text, "300");
    EXPECT_TRUE(Target("StopCar")->activeSelf());
    EXPECT_FALSE(Target("Office")->activeSelf());
    EXPECT_FALSE(AnyZoneShown());
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"GamePlayScene:Mission:StopCar:Accepted"}));
}

TEST_F(MissionManagerTest, AcceptingWithoutACurrentMissionDoesNothing) {
    Open();
    // Neither an offer nor a zone has made a mission current yet.
    manager->MissionAccepted();
    EXPECT_FALSE(manager->missionRunning);
    EXPECT_TRUE(AnyZoneShown());
    EXPECT_TRUE(DesignEvents().empty());
}

TEST_F(MissionManagerTest, TheCountdownLabelShowsMinutesAndSecondsFromTheFirstFrame) {
    struct Case {
        float limit;
        const char* first;
    };
    Open();
    // Minutes and seconds are cut, not rounded, and there are no hours: 125.4 is 2 minutes and 5
    // seconds, 7500.5 is 125 minutes and 0 seconds. The fractions leave room for the first frame's
    // deduction, so 307.5 still reads 05:07 afterwards.
    for (Case c : {Case{125.4f, "02:05"}, Case{307.5f, "05:07"}, Case{7500.5f, "125:00"}, Case{59.99f, "00:59"}}) {
        // The limit is set before the accept, because accepting copies it into the remaining time.
        Mission("Office")->m_MissionTimer = c.limit;
        AcceptInZone("Office");
        engine_.StepFrame();
        EXPECT_EQ(Label(), c.first) << c.limit;
        manager->EndMission();
    }
}

TEST_F(MissionManagerTest, TheLabelIsRewrittenOnlyWhenItsSecondsChange) {
    Open();
    Mission("Office")->m_MissionTimer = 10.5f;
    AcceptInZone("Office");
    engine_.StepFrame();
    ASSERT_EQ(Label(), "00:10");
    // A marker in place of the real text: it survives as long as the manager does not write the
    // label, so an unneeded rewrite would show.
    manager->m_TimerText->text = "mark";
    engine_.RunFrames(20);  // 10.06 s left: still 00:10
    EXPECT_EQ(Label(), "mark");
    engine_.RunFrames(10);
    EXPECT_EQ(Label(), "00:09");
}

TEST_F(MissionManagerTest, TimeRunningOutFailsTheMissionOnceTheFrameAfterItShowsZero) {
    Open();
    Mission("Thief")->m_MissionTimer = 1.0f;
    AcceptInZone("Thief");
    // Stops on the frame that uses up the time. That frame still writes 00:00 and leaves the
    // mission running; the failure belongs to the next one.
    ASSERT_TRUE(engine_.RunUntil([&] { return manager->remainingTime <= 0.0f; }, 100));
    EXPECT_EQ(Label(), "00:00");
    EXPECT_TRUE(manager->missionRunning);
    EXPECT_TRUE(events.empty());

    engine_.StepFrame();
    EXPECT_EQ(Label(), "Time's Up!");
    EXPECT_FALSE(manager->missionRunning);
    EXPECT_EQ(manager->remainingTime, 0.0f);
    // Further frames after the failure must not announce or report it again.
    engine_.RunSeconds(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    // Design events name the mission's type, not its zone, hence FindThief for the zone called
    // Thief.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"GamePlayScene:Mission:FindThief:Accepted",
                                                        "GamePlayScene:Mission:FindThief:Failed"}));
    EXPECT_EQ(manager->GetCurrentMission(), Mission("Thief"));
    EXPECT_EQ(Offers(), 0u);  // the failed panel's button restarts the cycle
}

TEST_F(MissionManagerTest, RemainingTimeIsTruncatedTowardZero) {
    Open();
    // The value -0.5 tells truncating from rounding down, which would give -1. No frame runs
    // between writing and reading, so the countdown does not interfere.
    for (auto [left, whole] : {std::pair{12.9f, 12}, std::pair{0.99f, 0}, std::pair{-0.5f, 0}, std::pair{59.0f, 59}}) {
        manager->remainingTime = left;
        EXPECT_EQ(manager->GetRemainingTime(), whole) << left;
    }
}

TEST_F(MissionManagerTest, RemainingTimeIsKeptAfterACompletionAndZeroAfterAFailure) {
    Open();
    Mission("Office")->m_MissionTimer = 30.0f;
    AcceptInZone("Office");
    // 30 - 17.1 leaves 12.9 seconds, which reads as 12 after the completion.
    engine_.RunSeconds(17.1f);
    manager->MissionComplete();
    EXPECT_EQ(manager->GetRemainingTime(), 12);

    manager->ResetMission();
    AcceptInZone("Help");
    engine_.RunSeconds(5.0f);
    // About 175 of Help's 180 seconds are left here, so the zero comes from the failure and not
    // from the clock.
    manager->MissionFailed();
    EXPECT_EQ(manager->GetRemainingTime(), 0);
}

// --- the end of a mission ---

TEST_F(MissionManagerTest, CompletingSwitchesTheTargetsOffAndAnnouncesTheMissionOnce) {
    Open();
    AcceptInZone("Follow");
    // A second target is switched on by hand to show that completing hides the other targets as
    // well as the current one.
    Target("Office")->SetActive(true);
    manager->MissionComplete();
    EXPECT_FALSE(manager->missionRunning);
    EXPECT_FALSE(Target("Follow")->activeSelf());
    EXPECT_FALSE(Target("Office")->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"completed", "target:Follow"}));
    // The finished mission stays current until ResetMission clears it.
    EXPECT_EQ(manager->GetCurrentMission(), Mission("Follow"));

    manager->MissionComplete();  // a second target, or the officer at one: paid once
    manager->MissionFailed();    // and a completed mission does not fail
    engine_.RunSeconds(100.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"completed", "target:Follow"}));
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"GamePlayScene:Mission:FollowVehicle:Accepted",
                                                        "GamePlayScene:Mission:FollowVehicle:Succeed"}));
}

TEST_F(MissionManagerTest, AFailedMissionKeepsItsTargetsAndCannotBeCompletedOrFailAgain) {
    Open();
    AcceptInZone("Follow");
    manager->MissionFailed();
    // Unlike a completion, a failure leaves the target showing; the reset is what takes it away.
    EXPECT_TRUE(Target("Follow")->activeSelf());
    manager->MissionFailed();  // the escort left too far behind a second time
    manager->MissionComplete();
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"GamePlayScene:Mission:FollowVehicle:Accepted",
                                                        "GamePlayScene:Mission:FollowVehicle:Failed"}));
}

TEST_F(MissionManagerTest, WithoutARunningMissionATargetReachedCompletesNothing) {
    Open();
    // Being current and running are separate states: completing and failing both depend on the
    // second.
    engine_.RunSeconds(10.1f);  // an offer makes Office current without running it
    manager->MissionComplete();
    manager->MissionFailed();
    EXPECT_EQ(events, (std::vector<std::string>{"offer:Office"}));
    EXPECT_TRUE(DesignEvents().empty());
}

TEST_F(MissionManagerTest, ACutSceneDelaysTheCompletionToItsEnd) {
    // The object is made inactive while the scene loads, so finding it active later proves that
    // the completion started it.
    Open({}, [](MissionManager*) { Make("CutScene")->SetActive(false); });
    MissionData* help = Mission("Help");
    help->m_IsHaveCutscene = true;
    help->m_MissionCutscene.reset(engine_.activeScene()->FindPath("CutScene"));
    manager->MissionCompleteCutSceneEnded();  // no completion waits: nothing to announce
    AcceptInZone("Help");
    manager->MissionComplete();
    EXPECT_TRUE(help->m_MissionCutscene->activeSelf());
    // With a cut scene the target is announced at once and "completed" is held back, so the two
    // come in the opposite order from a mission without one.
    EXPECT_EQ(events, (std::vector<std::string>{"target:Help"}));
    manager->MissionCompleteCutSceneEnded();
    // The first call used up the waiting completion, so this one must not announce it again.
    manager->MissionCompleteCutSceneEnded();
    EXPECT_EQ(events, (std::vector<std::string>{"target:Help", "completed"}));
}

// --- rejecting and resetting ---

TEST_F(MissionManagerTest, ZonesComeBackSevenSecondsAfterARejectionUnlessAMissionRunsBy) {
    Open();
    // The zones are hidden by hand, since rejecting does not hide them and their return could not
    // be seen otherwise.
    manager->HideAllMissions();
    manager->MissionRejected();
    // 6.9 seconds is just short of the 7-second delay, and the next 0.2 goes past it.
    engine_.RunSeconds(6.9f);
    EXPECT_FALSE(AnyZoneShown());
    engine_.RunSeconds(0.2f);
    EXPECT_TRUE(AnyZoneShown());

    manager->HideAllMissions();
    manager->MissionRejected();
    engine_.RunSeconds(3.0f);
    // Accepted 3 seconds into the delay. The next 5 seconds run past its end at 7, and the zones
    // must stay hidden because a mission is running by then.
    AcceptInZone("Office");
    engine_.RunSeconds(5.0f);
    EXPECT_FALSE(AnyZoneShown());
    EXPECT_EQ(DesignEvents()[0], "GamePlayScene:Mission Rejected");
}

TEST_F(MissionManagerTest, RejectingTheOfferDropsTheMissionAndBringsTheZonesBackLater) {
    Open();
    engine_.RunSeconds(10.1f);
    manager->HideAllMissions();
    manager->EndMission();
    // Turning down the panel also clears the current mission and has its own design event, apart
    // from that of a plain rejection.
    manager->MissionRejectedByMiniPanel();
    EXPECT_EQ(manager->GetCurrentMission(), nullptr);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"GamePlayScene:Mission Rejected By Mini Panel"}));
    engine_.RunSeconds(6.9f);
    EXPECT_FALSE(AnyZoneShown());
    engine_.RunSeconds(0.2f);
    EXPECT_TRUE(AnyZoneShown());
}

TEST_F(MissionManagerTest, ShowingTheZonesWhileAMissionRunsChangesNothing) {
    Open();
    AcceptInZone("Office");
    // Accepting has hidden the zones, and the request to show them is ignored until the mission
    // stops running.
    manager->ShowAllMissions();
    EXPECT_FALSE(AnyZoneShown());
}

TEST_F(MissionManagerTest, ResetClearsTheMissionItsRouteTargetAndZoneAndRestartsTheCycle) {
    Open();
    AcceptInZone("StopCar");
    engine_.RunSeconds(2.1f);  // the target's pointer points the line
    auto* gps = engine_.activeScene()->FindPath("GPS")->GetComponent<game::GpsHandler>();
    ASSERT_TRUE(gps->Target);
    manager->MissionComplete();
    // Completing hid the target, and a target going away switches the line off. The line is turned
    // on again by hand because a reset clears the route of an active line only.
    gps->gameObject()->SetActive(true);
    gps->Target.reset(Target("Office")->transform());
    gps->From.reset(GameObject::Find("Car")->transform());

    manager->ResetMission();
    EXPECT_FALSE(gps->From);
    EXPECT_FALSE(gps->Target);
    EXPECT_FALSE(Target("StopCar")->activeSelf());
    EXPECT_FALSE(Mission("StopCar")->gameObject()->activeSelf());
    EXPECT_EQ(manager->GetCurrentMission(), nullptr);
    EXPECT_EQ(manager->remainingTime, 0.0f);
    // The reset restarted the cycle with the remote wait of 80 seconds.
    engine_.RunSeconds(80.1f);
    EXPECT_EQ(Offers(), 1u);

    const size_t before = events.size();
    manager->EndMission();
    // EndMission restarts the cycle, so it is stopped again. An offer within the next 100 seconds
    // could then come only from the reset below.
    manager->StopCoroutineForMission();
    manager->ResetMission();  // nothing current: nothing happens, not even a new cycle
    engine_.RunSeconds(100.0f);
    EXPECT_EQ(events.size(), before);
}

TEST_F(MissionManagerTest, AResetLeavesAnInactiveRouteLineAlone) {
    Open();
    AcceptInZone("StopCar");
    auto* gps = engine_.activeScene()->FindPath("GPS")->GetComponent<game::GpsHandler>();
    gps->Target.reset(Target("Office")->transform());
    // No time has passed since the accept, so the target's 2-second delay has not switched the
    // line on yet.
    ASSERT_FALSE(gps->gameObject()->activeSelf());
    manager->ResetMission();
    EXPECT_EQ(gps->Target.get(), Target("Office")->transform());
}

// --- the phone ---

TEST_F(MissionManagerTest, ThePhoneResetsTheMissionAtHandAndStartsTheChosenOne) {
    Open();
    AcceptInZone("Office");
    manager->MissionSelectByMobile(static_cast<int>(MissionType::ProvideHelp));
    EXPECT_FALSE(Mission("Office")->gameObject()->activeSelf());
    EXPECT_FALSE(Target("Office")->activeSelf());
    EXPECT_TRUE(manager->missionRunning);
    EXPECT_EQ(manager->GetCurrentMission(), Mission("Help"));
    EXPECT_EQ(manager->remainingTime, 180.0f);
    EXPECT_TRUE(Target("Help")->activeSelf());
    // The abandoned Office mission counts neither as completed nor as failed: the phone's own
    // event is the only one.
    EXPECT_EQ(events, (std::vector<std::string>{"mobile:Help"}));
}

TEST_F(MissionManagerTest, ThePhoneStartsOnlyTheFirstMissionOfTheKindThatHasATarget) {
    Open({}, [](MissionManager* m) {
        for (const char* name : {"StopCarNoTarget", "StopCarSecond", "StopCarThird"}) {
            auto* again = Make(name, {0, 0, 90}, "Mission")->AddComponent<MissionData>();
            again->m_MissionType = MissionType::StopCar;
            again->m_MissionTimer = 45.0f;
            if (std::string(name) != "StopCarNoTarget") again->m_TargetTransform.reset(Make(std::string(name) + "T")->transform());
            m->m_MissionData.emplace_back(again);
            m->m_MissionTargets.emplace_back();
        }
    });
    // Removed after the start, so this mission is passed over with an error, and so is
    // StopCarNoTarget: two errors. StopCarSecond then starts, and the search ends before
    // StopCarThird.
    Mission("StopCar")->m_TargetTransform.reset();
    manager->MissionSelectByMobile(static_cast<int>(MissionType::StopCar));
    EXPECT_EQ(events, (std::vector<std::string>{"mobile:StopCarSecond"}));
    EXPECT_EQ(manager->GetCurrentMission(), Mission("StopCarSecond"));
    EXPECT_EQ(CountLogs(engine::LogType::Error, "Target is not assigned!"), 2u);
    // The type is reported, so StopCarSecond appears under the same id as the first stop-car
    // mission.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"GamePlayScene:Mission:StopCar:Accepted"}));
}

TEST_F(MissionManagerTest, ThePhoneWithAKindNoMissionCarriesOnlyResets) {
    Open();
    AcceptInZone("Office");
    // The reset happens even though no mission matches, so Office is dropped and nothing replaces
    // it.
    manager->MissionSelectByMobile(42);
    EXPECT_FALSE(manager->missionRunning);
    EXPECT_EQ(manager->GetCurrentMission(), nullptr);
    engine_.RunSeconds(80.1f);
    EXPECT_EQ(Offers(), 1u);  // the reset restarted the cycle
}

// --- the route after a change of control mode ---

TEST_F(MissionManagerTest, TheRouteIsPointedAgainAtOnceOnlyWhileAMissionRuns) {
    Open();
    auto* gps = engine_.activeScene()->FindPath("GPS")->GetComponent<game::GpsHandler>();
    manager->UpdateGPSForCurrentMission();
    EXPECT_FALSE(gps->Target);
    AcceptInZone("Thief");
    // Called right after the accept with no frame between, so the route found below comes from
    // this call and not from the target's delayed pointing.
    manager->UpdateGPSForCurrentMission();
    EXPECT_EQ(gps->Target.get(), Target("Thief")->transform());
    EXPECT_EQ(gps->From.get(), GameObject::Find("Car")->transform());
}

// --- the scene's one manager ---

TEST_F(MissionManagerTest, ASecondManagerDestroysItselfAndLeavesTheEventsAlone) {
    Open({}, [](MissionManager*) { Make("SecondManager")->AddComponent<MissionManager>(); });
    // The duplicate's destruction takes effect as frames run, so one more is stepped before
    // looking for it.
    engine_.StepFrame();
    EXPECT_EQ(GameObject::Find("SecondManager"), nullptr);
    EXPECT_EQ(MissionManager::Instance.get(), manager);
    // The one listener is this fixture's. A manager that is the scene's instance empties the
    // events when destroyed; the duplicate must not, or later offers would go unheard.
    EXPECT_EQ(MissionManager::ShowMiniMissionUI.count(), 1u);
    engine_.RunSeconds(10.0f);
    EXPECT_EQ(Offers(), 1u);
}

TEST_F(MissionManagerTest, TheDestroyedManagerEmptiesTheEventsAndNoLongerCounts) {
    Open();
    engine::Destroy(manager->gameObject());
    // Destroy takes effect with the frame, so the checks wait for it. From here on the fixture's
    // manager pointer must not be used.
    engine_.StepFrame();
    EXPECT_FALSE(MissionManager::Instance);
    for (size_t n : {MissionManager::OnMissionCompleted.count(), MissionManager::OnMissionFailed.count(),
                     MissionManager::OnTriggerTarget.count(), MissionManager::ShowMiniMissionUI.count(),
                     MissionManager::OnMissionSelectByMobile.count()})
        EXPECT_EQ(n, 0u);
    // The manager's own subscription to the vehicles has to go as well, or a zone entered later
    // would call into a destroyed object.
    EXPECT_EQ(game::VehiclePlayer::OnTriggerMission.count(), 0u);
}

}  // namespace
}  // namespace gameplay_test

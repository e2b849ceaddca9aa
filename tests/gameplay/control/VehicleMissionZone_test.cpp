// The ridden vehicle in mission zones: the dwell before the prompt, acceptance, rejection with its
// cool-down, mission targets, and parked vehicles that must stay out of it. Contacts come from the physics.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/GameplayScene.h"
#include "engine/core/Time.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/hud/UIManager.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "physics/Collider.h"

namespace gameplay_test {
namespace {

using game::GameManager;
using game::MissionData;
using game::UIManager;
using game::VehiclePlayer;

// Counts the physics steps in which the vehicle stays in a given zone. It sits before VehiclePlayer on the
// vehicle, so during a stay callback its count already includes the current step.
class StayCounter final : public engine::Component {
public:
    engine::Ref<engine::Collider> zone;
    // Never reset, so a test with two visits to the zone has to compare differences.
    int stays = 0;
    void OnTriggerStay(engine::Collider* other) override {
        // Contacts with the other zones are ignored; the count belongs to one collider.
        if (other == zone.get()) ++stays;
    }
};

// The zones and the finish all lie at x = 0 and 40 apart along z. The car is therefore clear of
// them at x = 60 and touches one at a time elsewhere.
const Vector3 kOutside{60, 0, 0};
const Vector3 kInZone{0, 0, 0};
const Vector3 kInPoliceZone{0, 0, 40};
const Vector3 kAtTarget{0, 0, -40};

// Physics steps of 0.02 s until a float sum reaches `seconds`, as the dwell counts them.
int StepsToReach(float seconds) {
    // The sum is repeated instead of dividing 2.0 by 0.02, since 0.02 has no exact float value. On
    // paper the answer is 100 steps, but rounding in the running sum decides which step really
    // crosses the limit.
    float t = 0.0f;
    int n = 0;
    do {
        t += 0.02f;
        ++n;
    } while (t < seconds);
    return n;
}

class MissionZoneTest : public SceneTest {
protected:
    void SetUp() override {
        Load([] {
            auto* hud = Make("HUD")->AddComponent<UIManager>();
            Make("GameManager")->AddComponent<GameManager>()->uIManager.reset(hud);
            auto* missions = Make("MissionManager")->AddComponent<game::MissionManager>();
            missions->missionRunning = true;
            missions->remainingTime = 600.0f;  // a running mission has time left
            // The two zones differ in name, place and tag alone, so the tag must be what selects
            // the ordinary or the police events.
            for (auto [name, pos, tag] : {std::tuple{"Zone", kInZone, "Mission"},
                                          std::tuple{"PoliceZone", kInPoliceZone, "PoliceManMission"}}) {
                GameObject* zone = Make(name, pos, tag);
                Box(zone, {10, 10, 10}, true);
                GameObject* target = Make(std::string(name) + "Target", pos + Vector3{0, 0, 100});
                // The targets start inactive so that a test can see acceptance switch on the right
                // one.
                target->SetActive(false);
                zone->AddComponent<MissionData>()->m_TargetTransform.reset(target->transform());
            }
            Box(Make("Finish", kAtTarget, "MissionTarget"), {6, 6, 6}, true);
            GameObject* car = Make("Car", kOutside, "Player");
            // A kinematic body stays where MoveTo puts it, while the physics still reports its
            // trigger contacts.
            KinematicBody(car);
            Box(car, {2, 1.5f, 4}, false);
            car->AddComponent<StayCounter>();
            auto* v = car->AddComponent<VehiclePlayer>();
            v->VehicleName = "PoliceCar";
            v->m_VehicleType = game::VehicleType::Car;
            // The car starts parked; a test that wants it ridden calls Ride.
            v->set_enabled(false);
        });
        car = GameObject::Find("Car")->GetComponent<VehiclePlayer>();
        counter = car->GetComponent<StayCounter>();
        zone = GameObject::Find("Zone")->GetComponent<engine::Collider>();
        // The counter can be tied to the zone only now, when the scene is loaded and both objects
        // can be found.
        counter->zone.reset(zone);
        // The stay count is copied at the moment the prompt is raised, which pins the prompt to a
        // physics step and not just to a frame. Both kinds of prompt go into one list, told apart
        // by the last field.
        VehiclePlayer::OnMissionPrompt.Add(
            engine::Delegate<MissionData*>::Lambda(this, "prompt", [this](MissionData* m) {
                prompts.push_back({m, counter->stays, false});
            }));
        VehiclePlayer::OnPoliceMissionPrompt.Add(
            engine::Delegate<MissionData*>::Lambda(this, "police", [this](MissionData* m) {
                prompts.push_back({m, counter->stays, true});
            }));
        VehiclePlayer::OnTriggerMission.Add(engine::Delegate<MissionData*>::Lambda(
            this, "accepted", [this](MissionData* m) { accepted.push_back(m); }));
        VehiclePlayer::OnTriggerPoliceManMission.Add(engine::Delegate<MissionData*>::Lambda(
            this, "acceptedPolice", [this](MissionData* m) { acceptedPolice.push_back(m); }));
        engine_.StepFrame();
    }

    // Being ridden takes two things: the manager names this vehicle as the current one, and its
    // component is enabled. Park undoes both.
    void Ride() {
        GameManager::instance->CurrentVehiclePlayer.reset(car);
        car->set_enabled(true);
    }
    void Park() {
        GameManager::instance->CurrentVehiclePlayer.reset();
        car->set_enabled(false);
    }
    // This only sets the position. The zone learns of it in a later physics step, so a test must
    // step the engine before it checks anything.
    void MoveTo(Vector3 p) { car->transform()->set_position(p); }
    // Steps until a new prompt arrives or maxFrames pass; the frames stepped.
    int RunUntilPrompt(int maxFrames) {
        // Compares with the size at the start, so earlier prompts do not end the wait. If none
        // arrives the result equals maxFrames, and callers check the list to tell the cases apart.
        const size_t before = prompts.size();
        int frames = 0;
        while (prompts.size() == before && frames < maxFrames) {
            engine_.StepFrame();
            ++frames;
        }
        return frames;
    }
    MissionData* Mission(const char* zoneName) {
        // Uses FindPath because accepting deactivates the zone and GameObject::Find would then
        // return null, while tests still ask for its mission afterwards.
        return engine_.activeScene()->FindPath(zoneName)->GetComponent<MissionData>();
    }

    struct Prompt {
        MissionData* mission;
        int staysSoFar;
        bool police;
    };
    VehiclePlayer* car = nullptr;
    StayCounter* counter = nullptr;
    engine::Collider* zone = nullptr;
    std::vector<Prompt> prompts;
    std::vector<MissionData*> accepted, acceptedPolice;
};

TEST_F(MissionZoneTest, PromptComesAtTheExactPhysicsStepWhereTheDwellReachesTwoSeconds) {
    Ride();
    MoveTo(kInZone);
    RunUntilPrompt(300);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].staysSoFar, StepsToReach(2.0f));
    EXPECT_EQ(prompts[0].mission, Mission("Zone"));
    EXPECT_FALSE(prompts[0].police);
    EXPECT_TRUE(car->missionPopupActive);
    EXPECT_TRUE(car->HasTriggredNewMission);
    EXPECT_EQ(car->pendingMissionObject.get(), GameObject::Find("Zone"));
    EXPECT_EQ(car->triggerStayTimer, -999.0f);
    // An open prompt blocks further prompts however long the vehicle stays.
    engine_.RunSeconds(5.0f);
    // Five seconds would have room for two more dwells of 2 s, so a second prompt had time to
    // appear.
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(MissionZoneTest, LeavingBeforeTheDwellEndsRestartsTheCountOnReentry) {
    Ride();
    MoveTo(kInZone);
    engine_.RunFrames(95);  // 1.9 s
    // The flag is already set during the dwell, five steps of 0.02 s short of the prompt. It marks
    // that a zone has been entered, not that the player was asked.
    EXPECT_TRUE(car->HasTriggredNewMission);
    MoveTo(kOutside);
    engine_.RunFrames(3);
    EXPECT_TRUE(prompts.empty());
    // Leaving early puts the timer back to 0, unlike an opened prompt, which leaves it at -999.
    EXPECT_EQ(car->triggerStayTimer, 0.0f);
    EXPECT_FALSE(car->HasTriggredNewMission);
    EXPECT_EQ(car->currentMissionCollider.get(), nullptr);

    // The first visit has already added to the counter, so its value is subtracted below to leave
    // the stays of the second visit.
    const int staysBefore = counter->stays;
    MoveTo(kInZone);
    RunUntilPrompt(300);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].staysSoFar - staysBefore, StepsToReach(2.0f));
}

TEST_F(MissionZoneTest, RejectionStartsACooldownThenTheZonePromptsAgainAfterAFullDwell) {
    Ride();
    MoveTo(kInZone);
    RunUntilPrompt(300);
    ASSERT_EQ(prompts.size(), 1u);

    UIManager::OnPlayerRejectMission.Invoke();
    EXPECT_FALSE(car->missionPopupActive);
    EXPECT_EQ(car->pendingMissionData.get(), nullptr);
    // Exact equality holds because no frame has run since the rejection, so nothing has been taken
    // off yet.
    EXPECT_EQ(car->rejectCooldownTimer, 1.5f);
    EXPECT_EQ(car->currentMissionCollider.get(), zone);  // the zone stays remembered

    // Each frame: the physics step (stay) first, then Update (cool-down), as the engine orders them.
    int expectedFrames = 0;
    {
        float cooldown = 1.5f, dwell = 0.0f;
        bool prompted = false;
        while (!prompted) {
            ++expectedFrames;
            // A stay counts only once the cool-down has run out. In the frame whose Update brings
            // it to zero, the stay came earlier and was still refused, so the dwell begins one
            // frame later. That makes about 75 frames of cool-down and 100 of dwell.
            if (!(cooldown > 0.0f)) {
                dwell += 0.02f;
                prompted = dwell >= 2.0f;
            }
            if (cooldown > 0.0f) cooldown -= 0.02f;
        }
    }
    EXPECT_EQ(RunUntilPrompt(400), expectedFrames);
    ASSERT_EQ(prompts.size(), 2u);
    // Checks the model above against plain arithmetic: 1.5 s + 2 s = 3.5 s, with two and a half
    // frames of tolerance for rounding.
    EXPECT_NEAR(expectedFrames * 0.02f, 3.5f, 0.05f);
}

TEST_F(MissionZoneTest, CooldownIsFrozenWhileTheVehicleIsParked) {
    Ride();
    MoveTo(kInZone);
    RunUntilPrompt(300);
    UIManager::OnPlayerRejectMission.Invoke();
    engine_.RunFrames(10);
    const float left = car->rejectCooldownTimer;
    EXPECT_GT(left, 0.0f);
    Park();
    engine_.RunSeconds(3.0f);
    // The 3 s parked are twice the whole cool-down. Exact equality shows that not one step was
    // subtracted in that time.
    EXPECT_EQ(car->rejectCooldownTimer, left);
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(MissionZoneTest, AcceptingHandsTheMissionOnAndClosesTheZone) {
    Ride();
    MoveTo(kInZone);
    RunUntilPrompt(300);
    UIManager::OnPlayerSelectMission.Invoke();
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0], Mission("Zone"));
    EXPECT_TRUE(acceptedPolice.empty());
    EXPECT_EQ(GameObject::Find("Zone"), nullptr);  // deactivated: Find sees active objects only
    // The mission that was not accepted keeps its target switched off.
    EXPECT_FALSE(Mission("PoliceZone")->m_TargetTransform->gameObject()->activeSelf());
    EXPECT_TRUE(accepted[0]->m_TargetTransform->gameObject()->activeSelf());
    EXPECT_FALSE(car->missionPopupActive);
    EXPECT_FALSE(car->HasTriggredNewMission);
    EXPECT_EQ(car->pendingMissionData.get(), nullptr);
    EXPECT_EQ(car->currentMissionCollider.get(), nullptr);
    EXPECT_EQ(car->triggerStayTimer, -999.0f);  // kept as the prompt left it
}

TEST_F(MissionZoneTest, PoliceManZonePromptsAndAcceptsThroughItsOwnEvents) {
    Ride();
    MoveTo(kInPoliceZone);
    RunUntilPrompt(300);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].police);
    EXPECT_EQ(prompts[0].mission, Mission("PoliceZone"));
    // The player's answer is the same event for both kinds of mission. The vehicle has to remember
    // which kind it prompted for and pass it on through the matching event.
    UIManager::OnPlayerSelectMission.Invoke();
    EXPECT_TRUE(accepted.empty());
    ASSERT_EQ(acceptedPolice.size(), 1u);
    EXPECT_EQ(acceptedPolice[0], prompts[0].mission);
}

TEST_F(MissionZoneTest, AcceptingAMissionFromElsewhereLeavesTheVehicleAlone) {
    Ride();
    MoveTo(kInZone);
    engine_.RunFrames(20);
    // After 20 frames (0.4 s) the dwell is still running and no prompt is open. The vehicle hears
    // the event all the same and must not take it as an answer of its own, nor lose the zone it is
    // counting.
    UIManager::OnPlayerSelectMission.Invoke();
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(car->currentMissionCollider.get(), zone);
    EXPECT_TRUE(car->HasTriggredNewMission);
    EXPECT_NE(GameObject::Find("Zone"), nullptr);
}

TEST_F(MissionZoneTest, AParkedVehicleNeitherCountsNorPromptsNorCompletesTargets) {
    MoveTo(kInZone);
    engine_.RunSeconds(3.0f);
    // Three seconds are about 150 steps, more than a full dwell, so the missing prompt is due to
    // parking and not to missing contacts.
    EXPECT_GT(counter->stays, 100);  // the contacts do arrive
    EXPECT_TRUE(prompts.empty());
    EXPECT_FALSE(car->HasTriggredNewMission);
    EXPECT_EQ(car->currentMissionCollider.get(), nullptr);

    MoveTo(kAtTarget);
    engine_.RunFrames(5);
    EXPECT_NE(GameObject::Find("Finish"), nullptr);
    EXPECT_TRUE(game::MissionManager::Instance->missionRunning);
}

TEST_F(MissionZoneTest, TheRiddenVehicleCompletesTheMissionAtItsTarget) {
    Ride();
    MoveTo(kAtTarget);
    // A target needs no dwell: five frames are 0.1 s, far below the 2 s a mission zone asks for.
    engine_.RunFrames(5);
    EXPECT_EQ(GameObject::Find("Finish"), nullptr);  // the target is switched off
    EXPECT_FALSE(game::MissionManager::Instance->missionRunning);
}

}  // namespace
}  // namespace gameplay_test

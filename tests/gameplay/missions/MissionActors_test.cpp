// The mission actors on their target objects: the enemy car, the escort, the help pick-up and delivery,
// the thief and the walking character, and the complete panel's figures. Each scene holds one running
// mission manager whose missions' targets hold the actors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/models/Animator.h"
#include "engine/ui/UI.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/CarPhysicsMover.h"
#include "gameplay/missions/DisableMedicalBox.h"
#include "gameplay/missions/EnemyHealthManager.h"
#include "gameplay/missions/EscortMissionManager.h"
#include "gameplay/missions/EscortVehicle.h"
#include "gameplay/missions/HelpMissionManager.h"
#include "gameplay/missions/InteractionTrigger.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/missions/Thief.h"
#include "gameplay/missions/ThiefMissionManager.h"
#include "gameplay/missions/ThiefWalking.h"
#include "gameplay/missions/ThiefWaypoint.h"
#include "gameplay/missions/UpdateLevelComplete.h"
#include "packages/CarAIController.h"
#include "packages/CarController.h"
#include "packages/MinimapEntity.h"
#include "physics/Collision.h"
#include "physics/SphereCollider.h"

namespace gameplay_test {
namespace {

using engine::Quaternion;
using game::MissionData;
using game::MissionManager;
using game::MissionType;

// Two missions: "Own" holds the actor under its target, "Other" is any other mission.
class ActorTest : public SceneTest {
protected:
    // Builds the shared scene. The build callback gets the target of "Own" while it is still
    // active and hangs the actors under it. Pointers made inside the callback are lost with it, so
    // the derived fixtures look their objects up again by name after this returns.
    void Open(MissionType type, const std::function<void(GameObject* target)>& build) {
        Load([this, type, build] {
            auto* car = Make("PlayerCar", {0, 0, 0}, "Player")->AddComponent<game::VehiclePlayer>();
            // With the component switched off, the tests place the car themselves through its
            // transform.
            car->set_enabled(false);
            car->m_VehicleType = game::VehicleType::Car;
            Make("GameManager")->AddComponent<game::GameManager>();
            auto* manager = Make("MissionManager")->AddComponent<MissionManager>();
            // Far beyond the few seconds a test here runs, so this delay does not elapse during
            // one.
            manager->m_TimeToShowMissionMiniPanel = 1e6f;
            for (const char* name : {"Own", "Other"}) {
                GameObject* zone = Make(name, {0, 0, 500}, "Mission");
                GameObject* target = Make(std::string(name) + "Target");
                auto* m = zone->AddComponent<MissionData>();
                // "Other" has a fixed type, so a test whose own type differs can select it by type
                // alone. When "Own" is opened as ReportToOffice too, the two differ only by name.
                m->m_MissionType = std::string(name) == "Own" ? type : MissionType::ReportToOffice;
                // Longer than any run in these tests. A test that wants a time-out or a particular
                // time left writes remainingTime itself.
                m->m_MissionTimer = 100.0f;
                m->m_MissionReward = 500;
                m->m_TargetTransform.reset(target->transform());
                manager->m_MissionData.emplace_back(m);
                // An empty entry keeps this list as long as m_MissionData.
                manager->m_MissionTargets.emplace_back();
                if (std::string(name) == "Own") build(target);
                // Hidden only after the actors are in place. Accepting the mission shows the
                // target again, so the actors go through a real showing, as their start-up code
                // expects.
                target->SetActive(false);
            }
        });
        manager = MissionManager::Instance.get();
        // Both events belong to the class, not to the manager object. They are counted rather than
        // flagged so that a test can tell one firing from two.
        MissionManager::OnMissionCompleted.Add(
            engine::Delegate<>::Lambda(this, "c", [this] { ++completed; }));
        MissionManager::OnMissionFailed.Add(engine::Delegate<>::Lambda(this, "f", [this] { ++failed; }));
        engine_.StepFrame();
    }
    // Stands in for driving into the zone and pressing accept. The trigger event has to come
    // first: MissionAccepted takes no argument, so the mission it starts must have been chosen
    // before.
    void Accept(const char* name) {
        for (const auto& m : manager->m_MissionData)
            if (m->gameObject()->name() == name) game::VehiclePlayer::OnTriggerMission.Invoke(m.get());
        manager->MissionAccepted();
    }
    // Missions are ordered by the remote order, not as built: found by name.
    MissionData* Own() const {
        for (const auto& m : manager->m_MissionData)
            if (m->gameObject()->name() == "Own") return m.get();
        // Callers dereference the result directly, so Open must have run before this is used.
        return nullptr;
    }
    // Puts the player in the car, or on foot by leaving the current vehicle empty. The search
    // takes any VehiclePlayer, even an inactive one, so it names a definite vehicle only in a
    // scene that has just one, as the escort scene does.
    void Ride(bool inCar) {
        auto* gm = game::GameManager::instance.get();
        gm->CurrentVehiclePlayer.reset(inCar ? engine::FindObjectOfType<game::VehiclePlayer>(true) : nullptr);
    }
    // Goes through all transforms, inactive ones included, because targets, cars and markers are
    // often hidden when a test asks for them. With a repeated name the first match wins, and an
    // unknown name gives null.
    static GameObject* Find(const std::string& name) {
        for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }

    // Taken from the static instance in Open, so it is null before that call.
    MissionManager* manager = nullptr;
    int completed = 0;
    int failed = 0;
};

// ---------------------------------------------------------------- enemy car

class EnemyTest : public ActorTest {
protected:
    // Puts a complete enemy under the mission's target: body, driver, the two effects and the
    // health bar. Accepting the mission and stepping one frame then leaves it shown and ready to
    // be hit.
    void SetUp() override {
        Open(MissionType::StopCar, [](GameObject* target) {
            GameObject* car = Make("Enemy", {5, 0, 5}, "Untagged", target);
            // There is no ground in the scene, so with gravity the car would fall during the tests
            // that run for several seconds.
            car->AddComponent<engine::Rigidbody>()->useGravity = false;
            car->AddComponent<platform::CarController>();
            car->AddComponent<platform::CarAIController>();
            auto* enemy = car->AddComponent<game::EnemyHealthManager>();
            enemy->m_SmokeParticles.reset(Make("Smoke", {}, "Untagged", car));
            enemy->m_FireParticles.reset(Make("Fire", {}, "Untagged", car));
            enemy->m_HealthCanvas.reset(Make("HealthCanvas", {}, "Untagged", car));
            enemy->m_HealthBar.reset(enemy->m_HealthCanvas->AddComponent<engine::Image>());
            // The object the enemy hides when its mission is completed, which here is the
            // mission's whole target.
            enemy->m_ParentObject.reset(target);
            // Differs from the creation point (5, 0, 5) in place and heading, so a test can tell
            // which of the two a reset ended at. It stands outside the target and stays when that
            // is hidden.
            GameObject* pose = Make("ResetPose", {40, 0, 40});
            pose->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
            enemy->m_ResetTransform.reset(pose->transform());
            enemy->m_SmokeParticles->SetActive(false);
            enemy->m_FireParticles->SetActive(false);
        });
        enemy = Find("Enemy")->GetComponent<game::EnemyHealthManager>();
        Accept("Own");
        engine_.StepFrame();
    }
    // Calls the collision handler directly with just the other object filled in, so no physics
    // contact is needed. Time passes only when a test runs frames, which makes the gap between two
    // rams exact.
    void Ram(const std::string& by = "PlayerCar") {
        engine::Collision c;
        c.gameObject = Find(by);
        enemy->OnCollisionEnter(c);
    }
    game::EnemyHealthManager* enemy = nullptr;
};

TEST_F(EnemyTest, ThreeCountedRamsEmptyTheBarAndContactsWithinHalfASecondDoNotCount) {
    // Each counted ram takes 0.33 off a full bar: 1 to 0.67, 0.34 and 0.01. The bar does not quite
    // reach zero, so the end of the fight is seen in hitCount, not in the bar.
    const float bars[] = {0.67f, 0.34f, 0.01f};
    for (float bar : bars) {
        Ram();
        Ram();  // the same crash, still touching
        EXPECT_NEAR(enemy->m_HealthBar->fillAmount, bar, 1e-5f);
        // Just over the half second in which further contacts are ignored, so the next ram counts
        // again.
        engine_.RunSeconds(0.52f);
    }
    // hitCount runs down from 3. These checks come about half a second after the last ram, well
    // before the enemy is reset.
    EXPECT_EQ(enemy->hitCount, 0);
    // A counted ram logs the name of what hit the car. Six calls giving three lines show that the
    // repeated contacts stopped before the log.
    EXPECT_EQ(CountLogs(engine::LogType::Log, "PlayerCar"), 3u);
    // The wreck has fire in place of smoke, no health bar, and neither driver nor controller.
    EXPECT_TRUE(enemy->m_FireParticles->activeSelf());
    EXPECT_FALSE(enemy->m_SmokeParticles->activeSelf());
    EXPECT_FALSE(enemy->m_HealthCanvas->activeSelf());
    EXPECT_FALSE(enemy->aI_Controller->enabled());
    EXPECT_FALSE(enemy->carController->enabled());
    // Raised from the normal 0.05, so the undriven wreck loses its speed sooner.
    EXPECT_FLOAT_EQ(enemy->mRigidbody->drag, 1.5f);
}

TEST_F(EnemyTest, OnlyContactsOfTheTaggedPlayerCount) {
    // Made without the Player tag that PlayerCar carries, which is the difference this test turns
    // on.
    Make("Lorry", {0, 0, 0});
    Ram("Lorry");
    EXPECT_EQ(enemy->hitCount, 3);
    EXPECT_FALSE(enemy->m_SmokeParticles->activeSelf());
    // Follows the lorry at once with no time run between, so it also shows that an ignored contact
    // does not start the half-second pause.
    Ram();
    EXPECT_TRUE(enemy->m_SmokeParticles->activeSelf());
}

TEST_F(EnemyTest, TheMissionCompletes4Point5SecondsAfterTheThirdRamAfterTheReset) {
    for (int i = 0; i < 3; ++i) {
        Ram();
        engine_.RunSeconds(0.52f);
    }
    // The loop ran another 0.52 seconds after the third ram, so that much is taken off to get the
    // moment of the ram. About 3.98 seconds are then left of the 4.5.
    const double died = engine::Time::time - 0.52;
    engine_.RunUntil([&] { return completed > 0; }, 1000);
    EXPECT_NEAR(engine::Time::time - died, 4.5, 0.05);
    EXPECT_EQ(completed, 1);
    // Completion hides the whole target, and the enemy with it. The checks below read its fields
    // while it is hidden.
    EXPECT_FALSE(Own()->m_TargetTransform->gameObject()->activeSelf());
    // From here on the values are those of a fresh enemy: three hits, full health and bar, normal
    // drag, a running driver and no fire. The mission can then be played again.
    EXPECT_EQ(enemy->hitCount, 3);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100.0f);
    EXPECT_FLOAT_EQ(enemy->m_HealthBar->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(enemy->mRigidbody->drag, 0.05f);
    EXPECT_TRUE(enemy->aI_Controller->enabled());
    EXPECT_FALSE(enemy->m_FireParticles->activeSelf());
}

TEST_F(EnemyTest, AFailureDuringTheFightResetsTheEnemyAtItsResetPose) {
    Ram();
    // Longer than the half-second pause, so the failure meets an enemy that is damaged but no
    // longer inside that pause.
    engine_.RunSeconds(0.6f);
    manager->MissionFailed();
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100.0f);
    EXPECT_EQ(enemy->hitCount, 3);
    EXPECT_FALSE(enemy->hitByPlayer);
    // The driver's own reset has the last word: the car stands where it was created.
    EXPECT_NEAR(enemy->transform()->position().x, 5.0f, 1e-4f);
    // The driver is on again after the failure, so the car is ready for the next attempt.
    EXPECT_TRUE(enemy->aI_Controller->enabled());
}

TEST_F(EnemyTest, AFailureAfterTheDeathDropsThePendingCompletion) {
    for (int i = 0; i < 3; ++i) {
        Ram();
        engine_.RunSeconds(0.3f);
    }
    manager->MissionFailed();  // the time runs out while the wreck burns
    manager->ResetMission();
    Accept("Other");
    engine_.RunSeconds(6.0f);
    EXPECT_EQ(completed, 0);
    // The second mission has 100 seconds on its timer, so six seconds do not end it.
    EXPECT_TRUE(manager->missionRunning);
}

TEST_F(EnemyTest, ADeathCompletesOnlyItsOwnMission) {
    for (int i = 0; i < 3; ++i) {
        Ram();
        engine_.RunSeconds(0.3f);
    }
    // The player picks another mission on the phone while the wreck burns.
    manager->MissionSelectByMobile(static_cast<int>(MissionType::ReportToOffice));
    engine_.RunSeconds(6.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(manager->missionRunning);
}

// ---------------------------------------------------------------- escort

class EscortTest : public ActorTest {
protected:
    // Lays out the route along z: the start zone at 0, the car at 10, the first waypoint at 40 and
    // the second 30 units to its right. The start zone, the car and the mover refer to each other,
    // so these links are set by hand once all three exist.
    void SetUp() override {
        Open(MissionType::FollowVehicle, [](GameObject* target) {
            GameObject* start = Make("EscortStart", {0, 0, 0}, "Untagged", target);
            Box(start, {6, 4, 6}, true);
            GameObject* car = Make("EscortCar", {0, 0, 10}, "Untagged", target);
            KinematicBody(car);
            Box(car, {2, 1.5f, 4}, false);
            car->set_layer(11);  // its own body is no obstacle
            GameObject* wheel = Make("FrontWheel", {0, 0, 11}, "Untagged", car);
            auto* mover = car->AddComponent<game::CarPhysicsMover>();
            // The same place as the car's own start, so a car put back after a failure is found at
            // local z 10 again.
            mover->initialPosition = {0, 0, 10};
            mover->frontWheels.emplace_back(wheel->transform());
            for (Vector3 at : {Vector3(0, 0, 40), Vector3(30, 0, 40)})
                mover->waypoints.emplace_back(Make("Waypoint", at, "Untagged", target)->transform());
            // The mask is 1, which takes in layer 0 alone. The car's body on layer 11 is outside
            // it, while a crate left on layer 0 blocks the way.
            mover->obstacleLayers = 1 << 0;
            mover->DistanceText.reset(Make("DistanceText")->AddComponent<engine::Text>());
            auto* escorted = car->AddComponent<game::EscortVehicle>();
            auto* escort = start->AddComponent<game::EscortMissionManager>();
            escort->m_AIVehicle.reset(car);
            escort->m_ParentObject.reset(target);
            escort->m_AI_CarController.reset(mover);
            mover->missionManager.reset(escort);
            escorted->m_escortMissionManager.reset(escort);
            // The car waits hidden until the player reaches the start zone; Arrive is what brings
            // it out.
            car->SetActive(false);
        });
        start = Find("EscortStart");
        car = Find("EscortCar");
        mover = car->GetComponent<game::CarPhysicsMover>();
        Accept("Own");
        engine_.StepFrame();
    }
    // The player's car has no collider in this scene until now, and the handler needs one to know
    // who came in. Each call adds another collider, so a test calls this once.
    void Arrive() {
        Find("PlayerCar")->AddComponent<engine::SphereCollider>();
        start->GetComponent<game::EscortMissionManager>()->OnTriggerEnter(
            Find("PlayerCar")->GetComponent<engine::Collider>());
    }
    GameObject* start = nullptr;
    GameObject* car = nullptr;
    game::CarPhysicsMover* mover = nullptr;
};

TEST_F(EscortTest, ThePlayerArrivingBringsTheCarWhichDrivesOnAndSteersAtItsFullRate) {
    EXPECT_FALSE(car->activeSelf());
    // Set beforehand, so that finding it false after the arrival proves that the arrival clears it
    // and not that it was never set.
    car->GetComponent<game::EscortVehicle>()->achieved = true;
    Arrive();
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(car->GetComponent<game::EscortVehicle>()->achieved);
    engine_.RunSeconds(1.0f);
    // The car starts at z 10, so one second at 5 units a second gives 15. The margin of 0.15
    // allows for a few frames at either end.
    EXPECT_NEAR(car->transform()->position().z, 15.0f, 0.15f);  // 5 units a second
    // The first waypoint lies dead ahead: no steering. Past it the second lies far to the right.
    engine_.RunSeconds(5.5f);
    // The 30 units to the first waypoint take 6 seconds and 6.5 have passed, so the car has moved
    // on to a later waypoint.
    EXPECT_GE(mover->currentWaypointIndex, 1);
    // The steering angle and the turn shown on the wheel are separate values: the wheel stands at
    // 30 degrees while the angle is 60.
    EXPECT_FLOAT_EQ(mover->steeringAngle, 60.0f);
    Vector3 wheel = car->transform()->Find("FrontWheel")->localEulerAngles();
    EXPECT_NEAR(wheel.y, 30.0f, 1e-3f);
}

TEST_F(EscortTest, AnObstacleAheadHoldsTheCarUntilTheRayIsClear) {
    Arrive();
    // The crate's near face is at z 13.5 and the car's front at 12, so the way is blocked within
    // 1.5 units of the start.
    GameObject* crate = Make("Crate", {0, 0.5f, 14});
    Box(crate, {2, 2, 1}, false);
    engine_.RunSeconds(1.0f);
    // Read after a full second, when the car has come to rest. The next second must then leave the
    // value exactly as it is.
    const float held = car->transform()->position().z;
    engine_.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(car->transform()->position().z, held);
    EXPECT_TRUE(mover->rb->isKinematic);
    // The car needs no new order to go on: with the crate gone it covers the usual 5 units in the
    // next second. The wider margin leaves room for the frames in which the crate goes and the ray
    // clears.
    engine::Destroy(crate);
    engine_.RunSeconds(1.0f);
    EXPECT_NEAR(car->transform()->position().z, held + 5.0f, 0.2f);
}

TEST_F(EscortTest, TheDistanceTextRoundsHalvesToEvenAndOnFootNothingIsMeasured) {
    Arrive();
    // A standing car keeps the measured distances exact, since they are compared at a rounding
    // boundary.
    mover->moveSpeed = 0.0f;
    GameObject* player = Find("PlayerCar");
    Ride(false);
    // Five hundred units is far past the distance that fails the escort in the test below. With no
    // current vehicle the text stays empty and the mission goes on.
    player->transform()->set_position({0, 0, 10 + 500.0f});
    engine_.RunFrames(3);
    EXPECT_EQ(mover->DistanceText->text, "");
    EXPECT_EQ(failed, 0);
    Ride(true);
    // Both values are exact in binary, so they are true halves. 12.5 goes down to the even 12 and
    // 13.5 up to the even 14; plain rounding up would show 13 for the first.
    for (auto [d, shown] : {std::pair{12.5f, "12m"}, std::pair{13.5f, "14m"}}) {
        player->transform()->set_position(car->transform()->position() + Vector3(d, 0, 0));
        engine_.StepFrame();
        EXPECT_EQ(mover->DistanceText->text, shown);
    }
}

TEST_F(EscortTest, LeftTooFarBehindTheEscortFailsOnceAndPutsTheCarBack) {
    Arrive();
    Ride(true);
    // Lets the car leave its start, so that finding it back at z 10 later means it was really
    // moved.
    engine_.RunSeconds(1.0f);
    // Half a unit more than 100 behind the car.
    Find("PlayerCar")->transform()->set_position(car->transform()->position() + Vector3(0, 0, -100.5f));
    // Several frames pass with the player left behind, so a failure raised on every frame would
    // push both counts below past one.
    engine_.RunFrames(5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "LevelFailed"), 1u);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_FALSE(Own()->m_TargetTransform->gameObject()->activeSelf());
    EXPECT_EQ(mover->currentWaypointIndex, 0);
    // Compared in local space, where initialPosition gives z 10.
    EXPECT_NEAR(car->transform()->localPosition().z, 10.0f, 1e-4f);
}

TEST_F(EscortTest, TheFinishCompletesTheMissionOnce) {
    Arrive();
    GameObject* finish = Make("Finish", {0, 0, 20}, "Finish");
    // The handler is given this box directly, so the car need not drive the distance. The tag
    // "Finish" marks it as the end of the route.
    auto* finishBox = Box(finish, {4, 4, 1}, true);
    auto* escorted = car->GetComponent<game::EscortVehicle>();
    escorted->OnTriggerEnter(finishBox);
    // A second contact with the same finish must not pay again.
    escorted->OnTriggerEnter(finishBox);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(car->activeSelf());
}

TEST_F(EscortTest, ATimeOutStopsTheCarAndItCannotFailTheMissionAgain) {
    Arrive();
    Ride(true);
    // Runs out halfway through the second that follows, so the timer ends the mission here and not
    // the distance.
    manager->remainingTime = 0.5f;
    engine_.RunSeconds(1.0f);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(mover->currentWaypointIndex, 0);
    car->SetActive(true);  // even shown again it does not drive off or fail a second time
    // Two hundred units away, enough to fail a running escort. The count staying at one shows that
    // the distance is no longer watched.
    Find("PlayerCar")->transform()->set_position({0, 0, -200});
    const Vector3 at = car->transform()->position();
    engine_.RunSeconds(1.0f);
    EXPECT_EQ(failed, 1);
    // An exact comparison: the car must not move at all, not just move little.
    EXPECT_EQ(car->transform()->position(), at);
    // A finish reached now pays nothing either.
    car->GetComponent<game::EscortVehicle>()->OnTriggerEnter(
        Box(Make("Finish", {}, "Finish"), {1, 1, 1}, true));
    EXPECT_EQ(completed, 0);
}

// ---------------------------------------------------------------- help

class HelpTest : public ActorTest {
protected:
    // The marker, the pick-up and the hidden destination hang under the help object, while the box
    // has a home outside the target. The mission can thus be shown or hidden without taking the
    // box along.
    void SetUp() override {
        Open(MissionType::ProvideHelp, [](GameObject* target) {
            GameObject* helpObject = Make("Help", {}, "Untagged", target);
            GameObject* marker = Make("PickupMarker", {}, "Untagged", helpObject);
            GameObject* destination = Make("Destination", {100, 0, 0}, "Untagged", helpObject);
            // Hidden until the box is picked up, which is when there is somewhere to fly it.
            destination->SetActive(false);
            GameObject* pickup = Make("Pickup", {}, "Untagged", helpObject);
            Box(pickup, {5, 5, 5}, true);
            auto* trigger = pickup->AddComponent<game::InteractionTrigger>();
            GameObject* home = Make("BoxHome");
            GameObject* box = Make("MedicalBox", {1, 0, 1}, "MedicalBox", home);
            Box(box, {1, 1, 1}, false);
            auto* help = helpObject->AddComponent<game::HelpMissionManager>();
            help->m_MedicationBox.reset(box);
            help->m_PositionBox.reset(marker);
            help->m_Destination.reset(destination);
            help->CollectMedicalBoxTrigger.reset(trigger);
            // Where the box is put when the mission starts again, the same place as it was made.
            help->medicalBoxInitialPosition = {1, 0, 1};
            // Tagged Player like the car, so the tag cannot tell them apart; the vehicle type
            // does.
            GameObject* heli = Make("Helicopter", {0, 20, 0}, "Player");
            auto* vp = heli->AddComponent<game::VehiclePlayer>();
            vp->set_enabled(false);
            vp->m_VehicleType = game::VehicleType::Helicopter;
            // The hook is 2 units below the helicopter, at height 18, so the box's height shows
            // whether it was hung there.
            vp->m_SpawningPoint.reset(Make("Hook", {0, 18, 0}, "Untagged", heli)->transform());
            Box(heli, {3, 2, 6}, false);
        });
        help = Find("Help")->GetComponent<game::HelpMissionManager>();
        trigger = help->CollectMedicalBoxTrigger.get();
        // The notice is an event of the class, counted here to tell whether a visitor was asked to
        // come by helicopter.
        game::HelpMissionManager::HelicopterUI.Add(
            engine::Delegate<>::Lambda(this, "ui", [this] { ++notices; }));
        Find("PlayerCar")->AddComponent<engine::SphereCollider>();
        Accept("Own");
    }
    // Looks up the collider to hand to a trigger. The named object must exist, since the result of
    // the search is used unchecked.
    engine::Collider* Of(const char* name) { return Find(name)->GetComponent<engine::Collider>(); }

    game::HelpMissionManager* help = nullptr;
    game::InteractionTrigger* trigger = nullptr;
    int notices = 0;
};

TEST_F(HelpTest, ACarGetsTheHelicopterNoticeAndTheMarkerComesBackWhenItLeaves) {
    trigger->OnTriggerEnter(Of("PlayerCar"));
    EXPECT_EQ(notices, 1);
    // The marker goes while the car stands in the zone, but the mission is not set, so the pick-up
    // stays open.
    EXPECT_FALSE(help->m_PositionBox->activeSelf());
    EXPECT_FALSE(help->missionSet);
    trigger->OnTriggerExit(Of("PlayerCar"));
    EXPECT_TRUE(help->m_PositionBox->activeSelf());
}

TEST_F(HelpTest, TheHelicopterPicksTheBoxUpOnceUntilTheMissionObjectIsShownAgain) {
    trigger->OnTriggerEnter(Of("Helicopter"));
    engine::Transform* box = help->m_MedicationBox->transform();
    // The box hangs under the helicopter itself but takes the hook's place, which is why the
    // parent and the height are checked separately.
    EXPECT_EQ(box->parent(), Find("Helicopter")->transform());
    EXPECT_NEAR(box->position().y, 18.0f, 1e-4f);
    EXPECT_FLOAT_EQ(box->localScale().x, 0.53f);
    EXPECT_TRUE(help->m_Destination->activeSelf());
    EXPECT_EQ(notices, 0);
    trigger->OnTriggerExit(Of("Helicopter"));
    // Leaving with the box closes the pick-up, unlike the car's exit, which brings the marker
    // back.
    EXPECT_FALSE(trigger->gameObject()->activeSelf());
    EXPECT_FALSE(help->m_PositionBox->activeSelf());

    // The mission's reset puts the box home; the next start opens the pick-up at the box's start.
    MissionData* mission = Own();
    // The fixture leaves both fields empty, and a reset moves the box only when a help mission has
    // a box and a home. They are filled here so that the reset below has something to do.
    mission->MedicalBox = help->m_MedicationBox;
    mission->MedicalBoxDefaultParent.reset(Find("BoxHome")->transform());
    manager->ResetMission();
    Accept("Own");
    EXPECT_TRUE(trigger->gameObject()->activeSelf());
    EXPECT_TRUE(help->m_PositionBox->activeSelf());
    EXPECT_NEAR(box->position().x, 1.0f, 1e-4f);
    // The second pick-up goes through the same handler as the first, so the mission can be
    // repeated from start to end.
    trigger->OnTriggerEnter(Of("Helicopter"));
    EXPECT_TRUE(help->missionSet);
}

TEST_F(HelpTest, ADisabledMissionObjectNoLongerListensToThePickUp) {
    help->gameObject()->SetActive(false);
    // The pick-up is a child of the hidden help object, so this sets just its own flag. Calling
    // the handler directly still raises its event, and the count of zero shows that nobody
    // listens.
    trigger->gameObject()->SetActive(true);
    trigger->OnTriggerEnter(Of("PlayerCar"));
    EXPECT_EQ(notices, 0);
}

TEST_F(HelpTest, TheDestinationRemovesADeliveredBox) {
    auto* drop = Find("Destination")->AddComponent<game::DisableMedicalBox>();
    // The car comes first to show that the destination leaves alone what is not tagged as a
    // medical box.
    drop->OnTriggerEnter(Of("PlayerCar"));
    EXPECT_TRUE(Find("PlayerCar")->activeSelf());
    drop->OnTriggerEnter(Of("MedicalBox"));
    EXPECT_FALSE(help->m_MedicationBox->activeSelf());
}

TEST_F(HelpTest, ASelfHidingObjectShownAgainGetsItsWholeDuration) {
    GameObject* sign = Make("Sign");
    auto* hider = sign->AddComponent<game::DisableMedicalBox>();
    // Switches the component from removing delivered boxes to hiding its own object after a while.
    // The object is then hidden and shown again so that a showing begins with this setting.
    hider->isMedicalBox = false;
    sign->SetActive(false);
    sign->SetActive(true);
    engine_.RunSeconds(1.5f);
    sign->SetActive(false);
    sign->SetActive(true);
    engine_.RunSeconds(1.0f);  // the first showing's call would have hidden it by now
    EXPECT_TRUE(sign->activeSelf());
    // Now 2.1 seconds after the second showing, so its own call has hidden the sign.
    engine_.RunSeconds(1.1f);
    EXPECT_FALSE(sign->activeSelf());
}

TEST_F(HelpTest, AFailureLeavesThePickUpAsItIsAndPaysNothingAfter) {
    // The failure is tried with the box already on the hook, the state in which a reset would be
    // most visible.
    trigger->OnTriggerEnter(Of("Helicopter"));
    GameObject* target = Own()->m_TargetTransform->gameObject();
    ASSERT_TRUE(target->activeSelf()) << manager->missionRunning;
    manager->MissionFailed();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(help->m_Destination->activeSelf());
    EXPECT_EQ(help->m_MedicationBox->transform()->parent(), Find("Helicopter")->transform());
    manager->MissionComplete();  // the destination reached after the time ran out
    EXPECT_EQ(completed, 0);
}

// ---------------------------------------------------------------- thief and walker

class ThiefTest : public ActorTest {
protected:
    // Builds the thief, his three waypoints and the objects that change when the mission is shown.
    // Report target and scene start out the opposite way round from what the showing leaves, so
    // both changes can be seen.
    void SetUp() override {
        Open(MissionType::FindThief, [](GameObject* target) {
            GameObject* report = Make("ReportTarget", {}, "Untagged", target);
            report->SetActive(false);
            GameObject* scene = Make("ThiefScene", {}, "Untagged", target);
            GameObject* thief = Make("Thief", {0, 0, 0}, "Untagged", target);
            thief->AddComponent<engine::Animator>();
            auto* icon = thief->AddComponent<platform::MinimapEntity>();
            auto* t = thief->AddComponent<game::Thief>();
            t->m_MapIcon.reset(icon);
            game::ThiefWaypoint* last = nullptr;
            // Made from the end backwards, since a waypoint needs the next one to exist. W2 gets
            // no successor, and after the loop "last" is W0, the thief's first target. They stand
            // at z 5, 10 and 15.
            for (int i = 2; i >= 0; --i) {
                GameObject* w = Make("W" + std::to_string(i), {0, 0, 5.0f * (i + 1)}, "Waypoint", target);
                Box(w, {1, 1, 1}, true);
                auto* wp = w->AddComponent<game::ThiefWaypoint>();
                wp->nextWaypoint.reset(last);
                last = wp;
            }
            t->target.reset(last->transform());
            auto* manager = target->AddComponent<game::ThiefMissionManager>();
            manager->targetToReport.reset(report);
            manager->thiefScene.reset(scene);
            manager->thiefMinimapicon.reset(icon);
            // Place and heading both differ from how the thief was made, so the test can see that
            // he was put there.
            manager->theifInitialPosition = {2, 0, 0};
            manager->theifInitialRotaion = {0, 45, 0};
        });
        thief = Find("Thief")->GetComponent<game::Thief>();
        Accept("Own");
    }
    engine::Collider* Waypoint(int i) {
        return Find("W" + std::to_string(i))->GetComponent<engine::Collider>();
    }
    game::Thief* thief = nullptr;
};

TEST_F(ThiefTest, ShowingTheMissionPutsTheThiefAtHisStart) {
    // Showing the target turns the two objects round: the report target appears and the scene
    // goes.
    EXPECT_TRUE(Find("ReportTarget")->activeSelf());
    EXPECT_FALSE(Find("ThiefScene")->activeSelf());
    EXPECT_TRUE(thief->m_MapIcon->enabled());
    EXPECT_NEAR(thief->transform()->localPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(thief->transform()->localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(thief->_Animator->GetInteger("MoveState"), 1);
}

TEST_F(ThiefTest, TheThiefFollowsHisChainOnlyAtHisTargetAndRunsOnStraightPastTheEnd) {
    // Undoes the start pose given when the mission was shown. From the origin, facing along z, the
    // distance run can be read off one axis.
    thief->transform()->set_position({0, 0, 0});
    thief->transform()->set_rotation(Quaternion::identity());
    thief->OnTriggerEnter(Waypoint(1));  // not his target
    EXPECT_EQ(thief->target->gameObject()->name(), "W0");
    // Touched in order, each waypoint hands him the next. W2 has none, so his target ends up
    // empty.
    for (int i = 0; i < 3; ++i) thief->OnTriggerEnter(Waypoint(i));
    EXPECT_EQ(thief->target.get(), nullptr);
    const Quaternion heading = thief->transform()->rotation();
    engine_.RunSeconds(1.0f);
    // Without a target he still covers 0.2 units a second along his last heading, and that heading
    // must not change.
    EXPECT_NEAR(thief->transform()->position().z, 0.2f, 0.01f);
    EXPECT_EQ(thief->transform()->rotation(), heading);
}

TEST_F(ThiefTest, AWalkingThiefTurnsWithoutMovingAndAStoppedOneHoldsStill) {
    thief->movementType = game::Thief::MovementType::WALK;
    thief->transform()->set_position({0, 0, 0});
    thief->target.reset(Find("W0")->transform());
    // Ninety degrees to the right of the thief, so that turning shows clearly in his heading.
    Find("W0")->transform()->set_position({10, 0, 0});
    engine_.RunSeconds(1.0f);
    EXPECT_EQ(thief->transform()->position(), Vector3(0, 0, 0));
    EXPECT_GT(thief->transform()->eulerAngles().y, 1.0f);
    // Set back to running before he is stopped, so that it is StopMovement that holds him and not
    // the walking mode.
    thief->movementType = game::Thief::MovementType::RUN;
    thief->StopMovement();
    EXPECT_EQ(thief->_Animator->GetInteger("MoveState"), 0);
    const Quaternion held = thief->transform()->rotation();
    engine_.RunSeconds(1.0f);
    EXPECT_EQ(thief->transform()->position(), Vector3(0, 0, 0));
    // The target is still off to the side, so an unchanged rotation shows that the turning has
    // stopped too.
    EXPECT_EQ(thief->transform()->rotation(), held);
}

TEST_F(ThiefTest, AFailureLeavesTheThiefRunningAndCatchingHimPaysNothing) {
    manager->MissionFailed();
    EXPECT_TRUE(Own()->m_TargetTransform->gameObject()->activeSelf());
    const Vector3 at = thief->transform()->position();
    engine_.RunSeconds(1.0f);
    EXPECT_NE(thief->transform()->position(), at);
    // Catching the thief ends in this call; after a failure it must not count as a completion.
    manager->MissionComplete();
    EXPECT_EQ(completed, 0);
}

TEST_F(ActorTest, TheWalkerWalksToHisTargetKneelsAndIsPutBackWhenHidden) {
    Open(MissionType::ReportToOffice, [](GameObject* target) {
        GameObject* walker = Make("Walker", {0, 0, 0}, "Untagged", target);
        // Layer 1 exists only with a second layer, and its weight is checked below.
        walker->AddComponent<engine::Animator>()->layerCount = 2;
        auto* w = walker->AddComponent<game::ThiefWalking>();
        w->target.reset(Make("Spot", {0, 0, 10}, "Target", target)->transform());
        // Kept outside the target and 3 units behind the origin, so the place he is put back to
        // differs from both his first place and his goal.
        w->startPosition.reset(Make("Start", {0, 0, -3})->transform());
    });
    Accept("Own");
    auto* w = Find("Walker")->GetComponent<game::ThiefWalking>();
    // Gives a known origin for the distance check, wherever the showing placed him.
    w->transform()->set_position({0, 0, 0});
    EXPECT_TRUE(w->walking);
    EXPECT_TRUE(w->animator->GetBool("Move"));
    EXPECT_FLOAT_EQ(w->animator->GetLayerWeight(1), 1.0f);
    engine_.RunSeconds(1.0f);
    // He walks 1.3 units a second towards the spot at z 10, so he is still far from it.
    EXPECT_NEAR(w->transform()->position().z, 1.3f, 0.03f);
    // The spot gets its collider only now, so nothing could have stopped him during the walk
    // above.
    w->OnTriggerEnter(Box(Find("Spot"), {1, 1, 1}, true));
    EXPECT_FALSE(w->walking);
    EXPECT_TRUE(w->animator->GetBool("Kneel"));
    EXPECT_FALSE(w->animator->GetBool("Move"));
    // Hiding him puts him back at his start and clears the kneeling, so the next showing begins
    // from a clean pose.
    w->gameObject()->SetActive(false);
    EXPECT_NEAR(w->transform()->position().z, -3.0f, 1e-5f);
    EXPECT_FALSE(w->animator->GetBool("Kneel"));
}

// ---------------------------------------------------------------- complete panel

TEST_F(ActorTest, TheCompletePanelShowsTimeLeftRewardAndTheirSum) {
    Open(MissionType::ReportToOffice, [](GameObject*) {});
    GameObject* panel = Make("CompletePanel");
    // Kept hidden while its texts are attached. It is shown only after the mission is completed,
    // and that showing fills in the figures.
    panel->SetActive(false);
    auto* figures = panel->AddComponent<game::UpdateLevelComplete>();
    figures->timeLeftReward.reset(Make("Left")->AddComponent<engine::Text>());
    figures->MissionReward.reset(Make("Reward")->AddComponent<engine::Text>());
    figures->TotalReward.reset(Make("Total")->AddComponent<engine::Text>());
    Accept("Own");
    // The fraction is dropped, not rounded: 37.8 shows as 37. With the reward of 500 the total is
    // 537, so each whole second left is worth one.
    manager->remainingTime = 37.8f;
    manager->MissionComplete();
    panel->SetActive(true);
    EXPECT_EQ(figures->timeLeftReward->text, "37");
    EXPECT_EQ(figures->MissionReward->text, "500");
    EXPECT_EQ(figures->TotalReward->text, "537");
}

}  // namespace
}  // namespace gameplay_test

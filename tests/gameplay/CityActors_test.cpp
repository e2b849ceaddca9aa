// The shipped city's street life and mission actors, played in-process: every actor, the pedestrian loop,
// the props and the phone are wired; the enemy car's three rams complete its mission 4.5 seconds after the
// last; the helicopter picks the help mission's box up and delivers it, and the reset takes the box home.
#include <gtest/gtest.h>

#include <string>

#include "GameplayScene.h"
#include "engine/content/Content.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/UI.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/hud/MobileManager.h"
#include "gameplay/missions/EnemyHealthManager.h"
#include "gameplay/missions/HelpMissionManager.h"
#include "gameplay/missions/InteractionTrigger.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/world/PedestrianSpawner.h"
#include "gameplay/world/VehicleVisibilityManager.h"
#include "packages/CarAIController.h"
#include "physics/Collision.h"
#include "shell/DataManager.h"

namespace gameplay_test {
namespace {

// Boots the shipped city scene for each test and records the log and the trace events. Tests drive
// it through UI buttons, moved objects and simulated time, then look for the mission events in the
// trace.
class CityActorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(engine::Content::LoadProject(&error)) << error;
        // Both captures start before the boot, so errors logged while the scene loads are caught
        // as well.
        engine::Debug::StartCapture();
        engine::trace::StartCapture();
        ASSERT_TRUE(engine_.Boot(engine::SceneManager::GetBuildIndexByName("New Environment")));
        engine_.StepFrame();
    }
    void TearDown() override {
        engine::trace::StopCapture();
        // Captured events outlive the engine; if they stayed, Sent would find a previous test's
        // mission success.
        engine::trace::ClearCaptured();
        engine::Debug::StopCapture();
    }
    static GameObject* At(const std::string& path) {
        return engine::SceneManager::GetActiveScene()->FindPath(path);
    }
    // Looks through everything captured since SetUp, so it answers whether the event was sent at
    // any time so far. Checks that it was not sent only mean something before the moment it is
    // due.
    static bool Sent(const std::string& id) {
        for (const auto& t : engine::trace::Captured("design_event"))
            if (t["id"] == id) return true;
        return false;
    }
    void Tap(const std::string& path) {
        GameObject* go = At(path);
        // A missing object, a missing button and a refused click all fail here with the path. The
        // ASSERT leaves only this helper, so the test itself goes on.
        auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
        ASSERT_TRUE(button && button->Click()) << path;
    }
    // Goes the way a player would: the phone's main screen first, then the mission's button on the
    // mission screen.
    void PhoneMission(const std::string& button) {
        Tap("Canvas/Phone/MainScreen/MissionsButton");
        Tap("Canvas/Phone/MissionScreen/" + button);
    }

    // Simulated frames last a sixtieth of a second, so 0.5 s is about 30 frames. The engine is a
    // member and therefore new for each test.
    engine::Engine engine_{FrameOptions(1.0f / 60.0f)};
};

TEST_F(CityActorsTest, TheCityHoldsItsActorsStreetLifeAndPhone) {
    // All errors are joined into one string, so a failure prints every message and not just a
    // count.
    std::string errors;
    for (const auto& l : engine::Debug::Captured())
        if (l.type == engine::LogType::Error || l.type == engine::LogType::Exception)
            errors += l.message + "\n";
    EXPECT_EQ(errors, "");
    // The types are searched in the scene dump with their quotes. Without them "Pedestrian" would
    // also be found inside "PedestrianSpawner", and "Thief" inside "ThiefWaypoint".
    const std::string dump = engine::DumpScenes().dump();
    for (const char* type : {"EnemyHealthManager",
                             "EscortMissionManager",
                             "EscortVehicle",
                             "CarPhysicsMover",
                             "HelpMissionManager",
                             "InteractionTrigger",
                             "DisableMedicalBox",
                             "Thief",
                             "ThiefWaypoint",
                             "ThiefMissionManager",
                             "PedestrianSystemManager",
                             "PedestrianSpawner",
                             "Waypoint",
                             "Pedestrian",
                             "LampPostBreaker",
                             "StreetLightRecycle",
                             "PlayerController",
                             "BillboardY",
                             "moveObstacle",
                             "VehicleVisibilityManager",
                             "MobileManager",
                             "RealTimeClockWithDate",
                             "RewardedAdAdapter", "UpdateLevelComplete"})
        EXPECT_NE(dump.find("\"" + std::string(type) + "\""), std::string::npos) << type;
    EXPECT_EQ(engine::FindObjectOfType<game::VehicleVisibilityManager>()->vehicles().size(), 6u);
    // Gives the spawner time to put people on the street. The number may vary, so only the bounds
    // are checked: at least one and at most five.
    engine_.RunSeconds(0.5f);
    const int walking =
        game::PedestrianSystem::PedestrianSpawner::Instance->pediSystemManager->curPedestiansSpawned;
    EXPECT_GE(walking, 1);
    EXPECT_LE(walking, 5);
}

TEST_F(CityActorsTest, ThreeRamsOnTheEnemyCompleteItsMission4Point5SecondsAfterTheLast) {
    PhoneMission("MissionStopCar");
    auto* enemy = At("MissionTargets/StopCarTarget/EnemyCar")->GetComponent<game::EnemyHealthManager>();
    ASSERT_NE(enemy, nullptr);
    engine_.RunSeconds(1.0f);
    // The distance is taken from a fixed point; being more than one unit away after a second shows
    // that the car has moved off.
    EXPECT_GT(engine::Vector3::Distance(enemy->transform()->position(), {45, 0, -45}), 1.0f);  // it drives
    // The contact is made up by hand and passed straight to the handler, so no real crash has to
    // be staged. It names the car's body as the object hit and takes the rigidbody from its
    // parent, the police car.
    engine::Collision ram;
    ram.gameObject = At("PoliceCar/Body");
    ram.rigidbody = At("PoliceCar")->GetComponent<engine::Rigidbody>();
    // The rams are 0.6 s apart, and the last pass also runs its 0.6 s. The third ram is therefore
    // already 0.6 s old after the loop.
    for (int i = 0; i < 3; ++i) {
        enemy->OnCollisionEnter(ram);
        engine_.RunSeconds(0.6f);
    }
    // The third ram stops the car at once, while the mission's success is still to come.
    EXPECT_FALSE(enemy->aI_Controller->enabled());
    EXPECT_FALSE(Sent("GamePlayScene:Mission:StopCar:Succeed"));
    engine_.RunSeconds(3.4f);  // 4.0 s after the third ram
    EXPECT_FALSE(Sent("GamePlayScene:Mission:StopCar:Succeed"));
    // This makes 4.6 s since the third ram, just past the 4.5 s delay.
    engine_.RunSeconds(0.6f);
    EXPECT_TRUE(Sent("GamePlayScene:Mission:StopCar:Succeed"));
    EXPECT_EQ(enemy->hitCount, 3);
    EXPECT_FALSE(At("MissionTargets/StopCarTarget")->activeSelf());
}

TEST_F(CityActorsTest, TheHelicopterPicksTheBoxUpOnceAndItsDeliveryCompletesTheMission) {
    // Coins may already be there from the saved data, so the reward is checked as a difference.
    const int before = game::DataManager::GetCoins();
    PhoneMission("MissionProvideHelp");
    auto* help = At("MissionTargets/HelpTarget/HelpMission")->GetComponent<game::HelpMissionManager>();
    ASSERT_NE(help, nullptr);
    GameObject* heli = At("PoliceHelicopter");
    // Keeps the pointer to the box itself, because its place in the hierarchy changes during the
    // test.
    GameObject* box = help->m_MedicationBox.get();
    // The helicopter is handed the controls as the phone's helicopter button would, then moved over
    // the pick-up, past it and to the destination; flying it there is the helicopter's own business.
    auto* gm = game::GameManager::instance.get();
    gm->CurrentVehiclePlayer.reset(heli->GetComponent<game::VehiclePlayer>());
    gm->IsInsideVehicle = true;
    heli->GetComponent<game::VehiclePlayer>()->set_enabled(true);
    heli->transform()->set_position({34, 40, -50});
    // A few frames let the mission notice the new position; moving the transform alone triggers
    // nothing yet.
    engine_.RunFrames(5);
    ASSERT_EQ(box->transform()->parent(), heli->transform());
    EXPECT_TRUE(help->m_Destination->activeSelf());
    heli->transform()->set_position({34, 40, -80});
    engine_.RunFrames(5);
    // With the collecting trigger switched off once the helicopter has moved on, the box cannot be
    // picked up a second time.
    EXPECT_FALSE(help->CollectMedicalBoxTrigger->gameObject()->activeSelf());
    heli->transform()->set_position({34, 40, -200});
    engine_.RunFrames(5);
    EXPECT_TRUE(Sent("GamePlayScene:Mission:ProvideHelp:Succeed"));
    // The event is out within a few frames of the arrival; the 500 coins are checked only after
    // another 2.5 s.
    engine_.RunSeconds(2.5f);
    EXPECT_EQ(game::DataManager::GetCoins(), before + 500);
    // The next-missions button puts the box back at home for the next start.
    Tap("Canvas/MissionCompletePanel/NextButton");
    EXPECT_EQ(box->transform()->parent(), help->transform());
    // Changing parents can alter the local scale, so the box must come back at its normal size as
    // well as in its old place.
    EXPECT_EQ(box->transform()->localScale(), engine::Vector3(1, 1, 1));
}

}  // namespace
}  // namespace gameplay_test

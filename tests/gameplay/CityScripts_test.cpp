// The headless scripts of tests/gameplay/scripts played in-process against the shipped city, with the
// vehicles unlocked: their timings reach the triggers they aim for and every tap lands on a usable
// button. Runner-only lines (dump, quit) are skipped here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameplayScene.h"
#include "engine/content/Content.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/hud/UIManager.h"
#include "gameplay/missions/GpsHandler.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "shell/DataManager.h"

namespace gameplay_test {
namespace {

// Plays text scripts line by line against the booted city scene and checks what the game did in
// response. SetUp loads the project, unlocks vehicles and starts the trace capture before it boots
// the scene. Play then turns each script line into running time, an input value, a stored
// preference or a button click. The tests judge the result from the captured design_event ids,
// through Events and Sent, and from the live HUD, mission and coin state. Engine input and the
// trace capture are reached through static calls, so TearDown resets both for the next test.
class CityScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(engine::Content::LoadProject(&error)) << error;
        for (const char* name : {"PoliceCar", "CrashedCar", "PoliceBike", "PoliceHelicopter"})
            game::DataManager::SetVehicleUnlocked(name);
        // Capture has to start before Boot, because the failure message below prints the
        // scene_load_failed events that Boot leaves behind.
        engine::trace::StartCapture();
        ASSERT_TRUE(engine_.Boot(engine::SceneManager::GetBuildIndexByName("New Environment")))
            << nlohmann::json(engine::trace::Captured("scene_load_failed")).dump();
        // One frame passes here, so a script's first line acts on a scene that has already been
        // stepped.
        engine_.StepFrame();
    }
    void TearDown() override {
        // A script may end with a key or an axis still held; without this reset the next test
        // could start with it pressed.
        engine::Input::Reset();
        engine::trace::StopCapture();
    }
    // Plays the script; the first line that cannot be carried out fails the test with its number.
    void Play(const std::string& file) {
        std::ifstream in(std::string(CITYPATROL_CONTENT_DIR) + "/../tests/gameplay/scripts/" + file);
        ASSERT_TRUE(in) << file;
        std::string line;
        // The count goes up in the loop header, so skipped lines are counted too and n matches the
        // line number an editor shows.
        for (int n = 1; std::getline(in, line); ++n) {
            std::istringstream words(line);
            // The strings are made anew for each line, so a missing word stays empty. Words split
            // at white space, so neither argument can hold a space, and anything after the third
            // word is ignored: "axis Vertical 1" gives cmd "axis", a "Vertical" and b "1".
            std::string cmd, a, b;
            words >> cmd >> a >> b;
            // The empty test comes first so that cmd[0] is read only when there is a character to
            // compare.
            if (cmd.empty() || cmd[0] == '#' || cmd == "dump" || cmd == "quit") continue;
            if (cmd == "wait") {
                // Of all the commands, only wait and frames make game time pass; the others change
                // state between frames. std::stof throws if the word is not a number.
                engine_.RunSeconds(std::stof(a));
            } else if (cmd == "frames") {
                engine_.RunFrames(std::stoi(a));
            } else if (cmd == "axis") {
                engine::Input::SetAxis(a, std::stof(b));
            } else if (cmd == "key") {
                // Any word other than "down" releases the key, and Play never releases one by
                // itself, so a script needs its own line for that.
                engine::Input::SetKey(a, b == "down");
            } else if (cmd == "save") {
                engine::PlayerPrefs::SetString(a, b);  // the fixture unlocked them before boot as well
            } else if (cmd == "tap") {
                GameObject* go = engine::SceneManager::GetActiveScene()->FindPath(a);
                auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
                // A missing object, an object without a Button and a click that is refused all
                // fail here. The assertion returns from Play only, so the calling test still goes
                // on to its own checks.
                ASSERT_TRUE(button && button->Click()) << file << ":" << n << " cannot tap " << a;
            } else {
                FAIL() << file << ":" << n << " unknown command " << cmd;
            }
        }
    }
    // Holds every design_event since SetUp, so a test that plays two scripts sees the events of
    // both.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& t : engine::trace::Captured("design_event")) out.push_back(t["id"]);
        return out;
    }
    bool Sent(const std::string& id) const {
        for (const auto& e : Events())
            if (e == id) return true;
        return false;
    }

    // At 60 frames a second, "frames 60" and "wait 1" cover about the same game time.
    engine::Engine engine_{FrameOptions(1.0f / 60.0f)};
};

TEST_F(CityScriptTest, CarWalkEnterDriveLeave) {
    Play("car_walk_enter_drive_leave.txt");
    EXPECT_TRUE(Sent("GamePlayScene:Car:PoliceCar:Enter"));
    EXPECT_TRUE(Sent("GamePlayScene:Car:PoliceCar:Exit"));
    EXPECT_EQ(game::GameManager::instance->playerController, game::PlayerControls::PoliceMan);
}

TEST_F(CityScriptTest, OverturnedCarRefused) {
    Play("overturned_car_refused.txt");
    // A refusal leaves no event of its own to look for, so the test checks that neither the Enter
    // event nor a current vehicle exists.
    EXPECT_FALSE(Sent("GamePlayScene:Car:CrashedCar:Enter"));
    EXPECT_FALSE(game::GameManager::instance->CurrentVehiclePlayer);
}

TEST_F(CityScriptTest, BikeBoardLeave) {
    Play("bike_board_leave.txt");
    EXPECT_TRUE(Sent("GamePlayScene:Bike:1:Enter"));
    EXPECT_TRUE(Sent("GamePlayScene:Bike:1:Exit"));
}

TEST_F(CityScriptTest, HelicopterBoardLeave) {
    Play("helicopter_board_leave.txt");
    EXPECT_TRUE(Sent("GamePlayScene:Helicopter:1:Enter"));
    EXPECT_TRUE(Sent("GamePlayScene:Helicopter:1:Exit"));
}


TEST_F(CityScriptTest, MissionOfferAcceptsItselfNineSecondsAfterItAppeared) {
    game::UIManager* hud = engine::FindObjectOfType<game::UIManager>();
    Play("mission_offer_auto_accept.txt");
    game::MissionManager* missions = game::MissionManager::Instance.get();
    // Asserted rather than expected, since the next line dereferences missions.
    ASSERT_TRUE(missions && missions->missionRunning);
    EXPECT_EQ(missions->GetCurrentMission()->m_MissionType, game::MissionType::ReportToOffice);
    EXPECT_FALSE(hud->m_MissionMiniPanel->activeSelf());
    EXPECT_EQ(hud->m_MissionCounterText->text, "(0)");
    EXPECT_TRUE(hud->m_TimerPanel->activeSelf());
    EXPECT_TRUE(Sent("GamePlayScene:Mission:ReportToOffice:Accepted"));
}

TEST_F(CityScriptTest, MissionFromThePhoneTimesOutOnce) {
    game::UIManager* hud = engine::FindObjectOfType<game::UIManager>();
    Play("mission_phone_time_out.txt");
    game::MissionManager* missions = game::MissionManager::Instance.get();
    EXPECT_EQ(missions->m_TimerText->text, "Time's Up!");
    size_t failed = 0;
    // The comparison adds 0 or 1, so a second LevelFailed shows up as 2; Sent would hide the
    // duplicate.
    for (const auto& e : Events()) failed += e == "LevelFailed";
    EXPECT_EQ(failed, 1u);
    EXPECT_TRUE(Sent("GamePlayScene:Mission:FindThief:Failed"));
    EXPECT_FALSE(hud->m_MissionFailedPanel->activeSelf());
    EXPECT_TRUE(Sent("NextMissionBtn:Clicked"));
    EXPECT_FALSE(missions->missionRunning);
}

TEST_F(CityScriptTest, MissionFromThePhoneIsRoutedReachedAndPaidAtFullCover) {
    game::UIManager* hud = engine::FindObjectOfType<game::UIManager>();
    // Coins are compared with this starting figure, so the test does not depend on what the player
    // already owned.
    const int before = game::DataManager::GetCoins();
    Play("mission_phone_office_start.txt");
    auto* gps = engine::FindObjectOfType<game::GpsHandler>();
    ASSERT_TRUE(gps);
    // Two points are the least that can draw a line.
    EXPECT_GE(gps->lineRenderer->positionCount(), 2);
    EXPECT_LE(gps->lineRenderer->positionCount(), game::GpsHandler::kMaxPoints);
    EXPECT_TRUE(hud->m_TimerPanel->activeSelf());
    // The officer is set down on the target; walking him there is the car scripts' business.
    GameObject* target = engine::SceneManager::GetActiveScene()->FindPath("MissionTargets/OfficeTarget");
    ASSERT_TRUE(target && target->activeSelf());
    GameObject* officer = engine::SceneManager::GetActiveScene()->FindPath("PoliceOfficer");
    officer->transform()->set_position(target->transform()->position());
    engine_.RunFrames(3);
    EXPECT_TRUE(Sent("GamePlayScene:Mission:ReportToOffice:Succeed"));
    // Reaching the target reports success but pays nothing yet; the 100 coins arrive only during
    // the next script.
    EXPECT_EQ(game::DataManager::GetCoins(), before);
    // Continues in the same running scene, with the mission just completed; there is no new boot
    // between the two scripts.
    Play("mission_office_complete.txt");
    EXPECT_EQ(game::DataManager::GetCoins(), before + 100);
    EXPECT_FALSE(hud->m_MissionCompletePanel->activeSelf());
    EXPECT_TRUE(engine::SceneManager::GetActiveScene()->FindPath("MissionZones/ThiefZone")->activeSelf());
}

}  // namespace
}  // namespace gameplay_test

// The headless scripts of tests/gameplay/scripts played in-process against the shipped city, with the
// vehicles unlocked: their timings reach the triggers they aim for and every tap lands on a usable
// button. Runner-only lines (dump, quit) are skipped here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameplayScene.h"
#include "engine/content/Content.h"
#include "engine/core/Trace.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "gameplay/control/GameManager.h"
#include "shell/DataManager.h"

namespace gameplay_test {
namespace {

class CityScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(engine::Content::LoadProject(&error)) << error;
        for (const char* name : {"PoliceCar", "CrashedCar", "PoliceBike", "PoliceHelicopter"})
            game::DataManager::SetVehicleUnlocked(name);
        engine::trace::StartCapture();
        ASSERT_TRUE(engine_.Boot(engine::SceneManager::GetBuildIndexByName("New Environment")))
            << nlohmann::json(engine::trace::Captured("scene_load_failed")).dump();
        engine_.StepFrame();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::trace::StopCapture();
    }
    // Plays the script; the first line that cannot be carried out fails the test with its number.
    void Play(const std::string& file) {
        std::ifstream in(std::string(CITYPATROL_CONTENT_DIR) + "/../tests/gameplay/scripts/" + file);
        ASSERT_TRUE(in) << file;
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::istringstream words(line);
            std::string cmd, a, b;
            words >> cmd >> a >> b;
            if (cmd.empty() || cmd[0] == '#' || cmd == "dump" || cmd == "quit") continue;
            if (cmd == "wait") {
                engine_.RunSeconds(std::stof(a));
            } else if (cmd == "frames") {
                engine_.RunFrames(std::stoi(a));
            } else if (cmd == "axis") {
                engine::Input::SetAxis(a, std::stof(b));
            } else if (cmd == "key") {
                engine::Input::SetKey(a, b == "down");
            } else if (cmd == "tap") {
                GameObject* go = engine::SceneManager::GetActiveScene()->FindPath(a);
                auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
                ASSERT_TRUE(button && button->Click()) << file << ":" << n << " cannot tap " << a;
            } else {
                FAIL() << file << ":" << n << " unknown command " << cmd;
            }
        }
    }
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

}  // namespace
}  // namespace gameplay_test

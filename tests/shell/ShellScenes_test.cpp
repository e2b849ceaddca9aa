// The "Menu" and "VehicleSelection" scenes as the content folder holds them, played through their
// buttons and sliders the way the headless scripts do; the city is a stand-in that switches the
// music as the city's controller does.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "ShellKit.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/models/Audio.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdsManager.h"
#include "packages/DailyRewards.h"
#include "packages/InAppReview.h"
#include "shell/DataManager.h"
#include "shell/MusicManager.h"
#include "shell/SoundManager.h"
#include "shell/VehicleSelection.h"

namespace {

using namespace engine;
using game::DataManager;

// Every input helper steps one frame after its action, so a test can read the effect as soon as
// the helper returns. Coins a test needs are added before Boot, so they are there when the screen
// first shows its balance.
class ShellScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because it also sets the content root, which the scene files below are read
        // from.
        connectivity = shell_test::ProvideKitServices();
        // A fixed day keeps the daily reward independent of the real date, and as it never
        // advances, a claimed reward stays claimed for the rest of the test.
        platform::DailyRewards::SetCalendar([] { return 20000; });
        auto city = [](Scene&, std::string*) {
            // The instance exists only if an earlier scene brought the music along; without it the
            // city still loads.
            if (game::MusicManager::Instance) {
                game::MusicManager::Instance->StopMusic();
                game::MusicManager::Instance->PlayMusic(game::MusicManager::Instance->gameplayMusic);
            }
            return true;
        };
        SceneManager::SetBuildList({{"Menu", Content::SceneFile("Menu.json")},
                                    {"VehicleSelection", Content::SceneFile("VehicleSelection.json")},
                                    {"New Environment", city}});
        // The engine's progress rises by 0.09 a frame, for example 0.45 at frame 5, and stays at
        // 0.9 from frame 10 on.
        SceneManager::SetAsyncProgressModel([](int f) { return f < 10 ? f * 0.09f : 0.9f; });
        trace::StartCapture();
        Debug::StartCapture();
    }
    void TearDown() override {
        trace::StopCapture();
        Debug::StopCapture();
        // The registry is shared by the whole process, so the connectivity service would otherwise
        // stay registered for the next test.
        platform::ServiceRegistry::Reset();
    }
    // Takes the scene's name and looks up its index, so the tests do not depend on the order of
    // the build list. The extra frame lets the screen's start-up finish.
    void Boot(const std::string& scene) {
        ASSERT_TRUE(engine.Boot(SceneManager::GetBuildIndexByName(scene))) << scene;
        engine.StepFrame();
    }
    // Find passes over inactive objects, so a tap on a closed panel's button fails here with its
    // path, as does a button that refuses the click.
    void Tap(const std::string& path) {
        GameObject* g = GameObject::Find(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_TRUE(g->GetComponent<Button>()->Click()) << path;
        engine.StepFrame();
    }
    // Goes through UserSet, the player's way of moving the slider, and requires that the move is
    // accepted.
    void Slide(const std::string& path, float v) {
        GameObject* g = GameObject::Find(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_TRUE(g->GetComponent<Slider>()->UserSet(v)) << path;
        engine.StepFrame();
    }
    // A missing object gives a marker text with its path instead of a null access, so the failed
    // comparison names what was not found.
    std::string TextAt(const std::string& path) const {
        GameObject* g = GameObject::Find(path);
        return g ? g->GetComponent<Text>()->text : "<none: " + path + ">";
    }
    // Returns false if the scene is not active within 400 frames, well above the hundred or so
    // that a full loading bar takes.
    bool WaitScene(const std::string& name) {
        return engine.RunUntil([&] { return SceneManager::GetActiveScene()->name() == name; }, 400);
    }
    AudioSource* Music() const { return game::MusicManager::Instance->GetComponent<AudioSource>(); }
    // A reward can be granted only after a screen has asked for it, so two frames pass first and
    // the assertion checks that a callback is waiting. The last frame lets the screen show the
    // result.
    void GrantPendingReward() {
        engine.RunFrames(2);
        ASSERT_TRUE(game::AdsManager::Instance()->OnRewardComplete.IsSet());
        game::AdsManager::Instance()->GrantReward();
        engine.StepFrame();
    }

    Engine engine;
    std::shared_ptr<shell_test::InstantConnectivity> connectivity;
};

TEST_F(ShellScenesTest, MenuShowsCoinsSavesAndAppliesSettings) {
    DataManager::AddCoins(320);
    Boot("Menu");
    EXPECT_EQ(TextAt("Canvas/MainMenuPanel/CoinsText"), "320");
    EXPECT_EQ(Music()->clip.name, "MenuMusic");
    EXPECT_FLOAT_EQ(Music()->volume, 0.8f);
    Tap("Canvas/MainMenuPanel/SettingsButton");
    Slide("Canvas/SettingPanel/MusicSlider", 0.5f);
    Slide("Canvas/SettingPanel/SoundSlider", 0.25f);
    Tap("Canvas/SettingPanel/Controls/Gyro");
    Tap("Canvas/SettingPanel/Quality/Low");
    Tap("Canvas/SettingPanel/OkButton");
    EXPECT_FLOAT_EQ(DataManager::GetMusicVolume(), 0.5f);
    // The slider's value is saved and also reaches the playing source: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Music()->volume, 0.4f);
    EXPECT_FLOAT_EQ(DataManager::GetSoundVolume(), 0.25f);
    EXPECT_EQ(DataManager::GetInputControls(), 2);
    EXPECT_EQ(DataManager::GetQualityLevel(), 0);
    // The quality level has to be applied to the engine as well, not just saved.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_NE(GameObject::Find("Canvas/MainMenuPanel"), nullptr);
    // Of the five taps and two slides above, only SettingsButton and OkButton make a click sound.
    EXPECT_EQ(trace::Captured("one_shot").size(), 2u);  // the option buttons and sliders do not click
}

TEST_F(ShellScenesTest, MenuRewardedCoinsAndDailyReward) {
    Boot("Menu");
    Tap("Canvas/MainMenuPanel/FreeCoinsButton");
    Tap("Canvas/RewardedAdPanel/WatchButton");
    GrantPendingReward();
    EXPECT_EQ(TextAt("Canvas/MainMenuPanel/CoinsText"), "100");
    EXPECT_EQ(GameObject::Find("Canvas/RewardedAdPanel"), nullptr);  // closed
    Tap("Canvas/MainMenuPanel/DailyRewardButton");
    // The ad brought 100 coins and the daily reward adds another 100.
    EXPECT_EQ(DataManager::GetCoins(), 200);
    EXPECT_EQ(TextAt("Canvas/MainMenuPanel/DailyRewardButton/DayText"), "Come back tomorrow");
    std::vector<std::string> events;
    for (auto& r : trace::Captured("design_event")) events.push_back(r["id"]);
    // Comparing the whole list also shows that the daily reward sends no design event of its own.
    EXPECT_EQ(events, std::vector<std::string>{"_MenuCash"});
}

TEST_F(ShellScenesTest, RateUsStarsLeadToTheReviewAboveThreeAndToTheThanksPathOtherwise) {
    platform::ReviewManager::Configure(
        {0.2, platform::ReviewErrorCode::NoError, platform::ReviewErrorCode::NoError});
    Boot("Menu");
    Tap("Canvas/MainMenuPanel/RateStarsButton");
    Tap("RateUs/StarsPanel/Star2");
    EXPECT_EQ(GameObject::Find("RateUs/StarsPanel"), nullptr);
    EXPECT_TRUE(Debug::Contains("User gave 3 or fewer stars"));
    Tap("Canvas/MainMenuPanel/RateStarsButton");
    Tap("RateUs/StarsPanel/Star5");
    engine.RunSeconds(1.0f);
    auto answers = trace::Captured("review_flow");
    // The count covers both rounds: the two-star rating must have added nothing, and the five-star
    // one a request followed by a launch.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["step"], "request");
    EXPECT_EQ(answers[1]["step"], "launch");
}

TEST_F(ShellScenesTest, FromTheMenuThroughTheSelectionToTheCity) {
    // Enough for the 1500 of the SportsCar, with 100 left over to check the deduction by.
    DataManager::AddCoins(1600);
    Boot("Menu");
    EXPECT_EQ(Music()->clip.name, "MenuMusic");
    Tap("Canvas/MainMenuPanel/PlayButton");
    EXPECT_NE(GameObject::Find("Canvas/LoadingPanel"), nullptr);
    ASSERT_TRUE(WaitScene("VehicleSelection"));
    engine.StepFrame();
    // The menu's music goes on: not restarted.
    int plays = 0;
    // The capture has run since before the boot, so a single play record means that the change of
    // scene did not start the music again.
    for (auto& r : trace::Captured("audio")) plays += r["source"] == "music" && r["event"] == "play";
    EXPECT_EQ(plays, 1);

    const std::string p = "Canvas/SelectionPanel/";
    EXPECT_EQ(TextAt(p + "VehicleName"), "PoliceCar");
    EXPECT_EQ(TextAt(p + "Status"), "Unlocked");
    EXPECT_EQ(TextAt(p + "CoinsText"), "1600");
    // The list wraps round: going back from the first vehicle shows the last. The next tap returns
    // to PoliceCar, and the one after it moves on to SportsCar.
    Tap(p + "PreviousButton");
    EXPECT_EQ(TextAt(p + "VehicleName"), "PoliceHelicopter");
    Tap(p + "NextButton");
    Tap(p + "NextButton");
    EXPECT_EQ(TextAt(p + "VehicleName"), "SportsCar");
    EXPECT_EQ(TextAt(p + "Status"), "Locked");
    EXPECT_EQ(TextAt(p + "PricePanel/Price"), "1500");
    Tap(p + "UnlockButton");
    EXPECT_EQ(TextAt(p + "Status"), "Unlocked");
    EXPECT_EQ(TextAt(p + "CoinsText"), "100");
    Tap(p + "NextButton");  // Suv: 4 ads
    EXPECT_EQ(TextAt(p + "UnlockOnRewardButton/RewardCount"), "0/4");
    // The count is read after the first three rewards, "1/4" to "3/4". The fourth unlocks the
    // vehicle, so the status is checked instead, after the loop.
    for (int i = 1; i <= 4; ++i) {
        Tap(p + "UnlockOnRewardButton");
        GrantPendingReward();
        if (i < 4) {
            EXPECT_EQ(TextAt(p + "UnlockOnRewardButton/RewardCount"), std::to_string(i) + "/4");
        }
    }
    EXPECT_EQ(TextAt(p + "Status"), "Unlocked");
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("Suv"));
    Tap(p + "SelectButton");
    // The saved choice is the position in the catalogue counted from 0, so Suv is 2. The default
    // of -1 cannot be mistaken for a vehicle if nothing was saved.
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicle", -1), 2);
    Tap(p + "StartButton");
    ASSERT_TRUE(WaitScene("New Environment"));
    engine.StepFrame();
    // The city's populator stops the menu music and starts this clip, so the singleton must have
    // survived both scene changes.
    EXPECT_EQ(Music()->clip.name, "GameplayMusic");
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(ShellScenesTest, TheCatalogueUsesTheCitysVehicleNames) {
    Boot("VehicleSelection");
    auto* sel = GameObject::Find("Canvas")->GetComponent<game::VehicleSelection>();
    ASSERT_NE(sel, nullptr);
    std::vector<std::string> names;
    for (auto& v : sel->vehicles) names.push_back(v.Name);
    // The order is checked along with the names, because the selection is saved as a position in
    // this list.
    EXPECT_EQ(names,
              (std::vector<std::string>{"PoliceCar", "SportsCar", "Suv", "PoliceBike", "PoliceHelicopter"}));
    // Every entry also needs its object in the scene; a reference that was not resolved is false
    // here.
    for (auto& v : sel->vehicles) EXPECT_TRUE(v.Instance) << v.Name;
}

// Each clip the audio singletons name has its generated sound beside the scenes, as long as the scene says.
TEST_F(ShellScenesTest, TheNamedClipsExistWithTheirLengths) {
    Boot("Menu");
    auto* music = game::MusicManager::Instance.get();
    auto* sound = GameObject::Find("SoundManager")->GetComponent<game::SoundManager>();
    for (const AudioClip& clip : {music->menuMusic, music->gameplayMusic, sound->m_ClickSoundClip}) {
        std::ifstream f(std::string(CITYPATROL_CONTENT_DIR) + "/audio/" + clip.name + ".wav",
                        std::ios::binary);
        ASSERT_TRUE(f) << clip.name;
        // Reads the plain 44-byte WAV header, in which the data chunk follows a 16-byte format
        // block directly. A file with further chunks before its data would put other bytes at
        // offset 40.
        unsigned char h[44];
        ASSERT_TRUE(f.read(reinterpret_cast<char*>(h), sizeof h)) << clip.name;
        // WAV numbers are stored with the lowest byte first. Putting them together by shifts gives
        // the same value on any host, and each byte is widened first so that the shift by 24 stays
        // unsigned.
        auto u32 = [&](int at) {
            return std::uint32_t(h[at]) | std::uint32_t(h[at + 1]) << 8 | std::uint32_t(h[at + 2]) << 16 |
                   std::uint32_t(h[at + 3]) << 24;
        };
        // For example, 2646000 data bytes at 88200 bytes per second give 30 seconds.
        const double seconds = double(u32(40)) / double(u32(28));  // data bytes / bytes per second
        EXPECT_NEAR(seconds, clip.length, 0.01) << clip.name;
    }
}

}  // namespace

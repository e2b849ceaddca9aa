/*
 * Boots a small two-scene game and drives MenuManager the way its buttons, sliders, ads and daily
 * rewards do. The menu objects are built by a scene callback during Boot, so saved values are set
 * before it and the menu pointer is used after it. Results are read from panels and texts, from
 * DataManager, and from the trace and debug captures that run from SetUp to TearDown.
 */
#include "shell/MenuManager.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "ShellKit.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "packages/CarControllerSettings.h"
#include "packages/DailyRewards.h"
#include "shell/DataManager.h"

namespace {

using namespace engine;
using game::DataManager;
using game::MenuManager;

// Neither colour is white, so three states can be told apart: the chosen option, an image still as
// the scene set it, and one reset to white by an option button.
const Color kChosen{1, 0.5f, 0, 1};
const Color kContent{0.2f, 0.2f, 0.2f, 1};

// A menu scene as its content sets it: panels, texts, sliders wired to the menu, three control
// images, three quality images, the audio singletons, the daily-rewards package and the ad manager.
class MenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connectivity object is kept so that a test can take it offline before asking for an
        // ad.
        connectivity = shell_test::ProvideKitServices();
        // A fixed day number frees the claims from the real date; a test moves on a day by
        // returning 20001.
        platform::DailyRewards::SetCalendar([] { return 20000; });
        auto menuScene = [this](Scene&, std::string*) {
            shell_test::AddMusic();
            // Read when the scene is built, not in SetUp, so a test can still clear the flag
            // before Boot.
            if (withSound) shell_test::AddSound();
            ads = shell_test::AddAdsManager();
            auto* dailyGo = GameObject::Create("DailyRewards");
            daily = dailyGo->AddComponent<platform::DailyRewards>();
            daily->rewards = {{"Coins", 100}, {"Gems", 250}};
            auto* go = GameObject::Create("Menu");
            menu = go->AddComponent<MenuManager>();
            menu->m_MainMenuPanel.reset(GameObject::Create("MainPanel"));
            menu->m_SettingPanel.reset(Hidden("SettingPanel"));
            menu->m_RateUsPanel.reset(Hidden("RateUsPanel"));
            menu->m_RewardedAdPanel.reset(Hidden("RewardedAdPanel"));
            menu->m_CoinsText.reset(GameObject::Create("Coins")->AddComponent<Text>());
            menu->m_MusicSlider.reset(GameObject::Create("MusicSlider")->AddComponent<Slider>());
            menu->m_SoundSlider.reset(GameObject::Create("SoundSlider")->AddComponent<Slider>());
            // The menu's volume methods take no argument, so the listeners drop the value the
            // event carries. They look up the menu pointer when the slider moves, not when they
            // are added.
            menu->m_MusicSlider->onValueChanged.AddListener([this](float) { menu->SetMusicVolume(); });
            menu->m_SoundSlider->onValueChanged.AddListener([this](float) { menu->SetSoundVolume(); });
            for (int i = 0; i < 3; ++i) {
                menu->m_ControlsImages.emplace_back(Img("Control" + std::to_string(i)));
                menu->m_QualityImages.emplace_back(Img("Quality" + std::to_string(i)));
            }
            menu->m_Color = kChosen;
            return true;
        };
        auto next = [](Scene&, std::string*) { return true; };
        // The second scene is empty and serves only as a target for the play button.
        SceneManager::SetBuildList({{"Menu", menuScene}, {"VehicleSelection", next}});
        SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
        // Both captures start before Boot, so what the scene does while starting is recorded too.
        trace::StartCapture();
        Debug::StartCapture();
    }
    void TearDown() override {
        trace::StopCapture();
        Debug::StopCapture();
        // The registry is shared by the whole process, so the services provided in SetUp must not
        // stay behind for the next test.
        platform::ServiceRegistry::Reset();
    }
    void Boot() {
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();
    }
    static GameObject* Hidden(const std::string& name) {
        auto* g = GameObject::Create(name);
        g->SetActive(false);
        return g;
    }
    static Image* Img(const std::string& name) {
        auto* img = GameObject::Create(name)->AddComponent<Image>();
        img->color = kContent;
        return img;
    }
    // Counts the one-shot sounds since SetUp. The menu music does not add to it, as the test
    // without a sound manager expects 0 while music is present.
    size_t Clicks() const { return trace::Captured("one_shot").size(); }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& r : trace::Captured("design_event")) out.push_back(r["id"]);
        return out;
    }
    AudioSource* MusicSource() const { return game::MusicManager::Instance->GetComponent<AudioSource>(); }
    // A rewarded request whose connectivity answer has come back; the reward waits in the manager.
    void RequestReward() {
        menu->WatchRewardedAd();
        engine.RunFrames(2);
    }

    Engine engine;
    std::shared_ptr<shell_test::InstantConnectivity> connectivity;
    bool withSound = true;
    // These pointers are filled by the scene callback and stay null until Boot.
    MenuManager* menu = nullptr;
    game::AdsManager* ads = nullptr;
    platform::DailyRewards* daily = nullptr;
};

TEST_F(MenuManagerTest, StartShowsTheSavedProgressAndPlaysTheMenuMusic) {
    DataManager::AddCoins(1234);
    DataManager::SetMusicVolume(0.5f);
    DataManager::SetSoundVolume(0.25f);
    DataManager::SetInputControls(1);
    DataManager::SetQualityLevel(0);
    // Set to 2 so that the 0 expected below can only come from the menu's start.
    platform::CarControllerSettings::SetBehaviourPresetIndex(2);
    Boot();
    EXPECT_EQ(menu->m_CoinsText->text, "1234");
    EXPECT_EQ(platform::CarControllerSettings::behaviourPresetIndex(), 0);
    EXPECT_FLOAT_EQ(menu->m_MusicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(menu->m_SoundSlider->value(), 0.25f);
    EXPECT_EQ(menu->m_ControlsImages[1]->color, kChosen);
    EXPECT_EQ(menu->m_ControlsImages[0]->color, kContent);
    EXPECT_EQ(menu->m_QualityImages[0]->color, kChosen);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The scene start applies the saved level without its expensive changes.
    ASSERT_EQ(trace::Captured("quality_level").size(), 1u);
    EXPECT_EQ(trace::Captured("quality_level")[0]["expensive"], false);
    EXPECT_EQ(MusicSource()->clip, shell_test::kMenuClip);
    EXPECT_TRUE(MusicSource()->isPlaying());
    // The live volume is the source's base volume times the saved one: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(MusicSource()->volume, 0.4f);
}

// The city scene may save its left-handed layout, 3, which has no image here.
TEST_F(MenuManagerTest, ASavedIndexBeyondTheImagesTintsNoneAndTheRestStillRuns) {
    DataManager::SetInputControls(3);
    // Only three images exist, so 9 must be skipped without an out-of-range access, and the music
    // and coin text must still be set up.
    DataManager::SetQualityLevel(9);
    Boot();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->m_ControlsImages[i]->color, kContent);
        EXPECT_EQ(menu->m_QualityImages[i]->color, kContent);
    }
    EXPECT_TRUE(MusicSource()->isPlaying());
    EXPECT_EQ(menu->m_CoinsText->text, "0");
}

TEST_F(MenuManagerTest, SettingsPanelsAlternateWithAClickEach) {
    Boot();
    menu->Setting();
    EXPECT_FALSE(menu->m_MainMenuPanel->activeSelf());
    EXPECT_TRUE(menu->m_SettingPanel->activeSelf());
    menu->SettingOk();
    EXPECT_TRUE(menu->m_MainMenuPanel->activeSelf());
    EXPECT_FALSE(menu->m_SettingPanel->activeSelf());
    EXPECT_EQ(Clicks(), 2u);
    EXPECT_FLOAT_EQ(trace::Captured("one_shot")[0]["volumeScale"].get<float>(), 0.65f);
}

TEST_F(MenuManagerTest, OptionButtonsTintSaveAndApply) {
    Boot();
    menu->SetInputSystem(2);
    EXPECT_EQ(DataManager::GetInputControls(), 2);
    EXPECT_EQ(menu->m_ControlsImages[2]->color, kChosen);
    // A button press turns the other images white, whereas the scene start leaves them in their
    // content colour.
    EXPECT_EQ(menu->m_ControlsImages[0]->color, Color::white());
    menu->SetQualityLevel(1);
    EXPECT_EQ(DataManager::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // Unlike the scene start, a choice made by the player applies the expensive changes as well.
    EXPECT_EQ(trace::Captured("quality_level").back()["expensive"], true);
    EXPECT_EQ(menu->m_QualityImages[1]->color, kChosen);
    EXPECT_EQ(menu->m_QualityImages[2]->color, Color::white());
    // Quality levels beyond the images are still the engine's levels.
    menu->SetQualityLevel(4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    for (auto& img : menu->m_QualityImages) EXPECT_EQ(img->color, Color::white());
}

TEST_F(MenuManagerTest, OptionIndicesOutsideTheOptionsAreRefused) {
    Boot();
    menu->SetInputSystem(1);
    menu->SetQualityLevel(1);
    // The control schemes on offer are the three images, so 3 is the first index refused. A
    // refusal leaves both the saved value and the tint as they were.
    for (int bad : {-1, 3, 1000}) {
        menu->SetInputSystem(bad);
        EXPECT_EQ(DataManager::GetInputControls(), 1) << bad;
        EXPECT_EQ(menu->m_ControlsImages[1]->color, kChosen) << bad;
    }
    // Quality is bounded by the engine's level names, not by the images: 4 is accepted in the test
    // above, while the number of names is one past the last level.
    for (int bad : {-1, static_cast<int>(QualitySettings::names.size())}) {
        menu->SetQualityLevel(bad);
        EXPECT_EQ(DataManager::GetQualityLevel(), 1) << bad;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << bad;
    }
    EXPECT_TRUE(Debug::Contains("Control scheme 1000 is not one of the options"));
}

TEST_F(MenuManagerTest, SlidersSaveAtOnceAndMoveTheLiveVolumesInTheSameFrame) {
    Boot();
    // No frame is stepped before the matching check at the end, so the volumes have to change
    // inside the slider's own callback and not in a later update.
    const long long frame = engine.frameCount();
    menu->m_MusicSlider->UserSet(0.3f);
    EXPECT_FLOAT_EQ(DataManager::GetMusicVolume(), 0.3f);
    // The base volume of 0.8 times 0.3.
    EXPECT_FLOAT_EQ(MusicSource()->volume, 0.24f);
    menu->m_SoundSlider->UserSet(0.0f);
    EXPECT_EQ(DataManager::GetSoundVolume(), 0.0f);
    EXPECT_EQ(game::SoundManager::Instance->GetComponent<AudioSource>()->volume, 0.0f);
    EXPECT_EQ(engine.frameCount(), frame);
}

TEST_F(MenuManagerTest, ACompletedRewardedAdAddsExactlyOneHundredAndClosesThePanel) {
    DataManager::AddCoins(5);
    Boot();
    menu->ShowRewardedAdPanel();
    EXPECT_TRUE(menu->m_RewardedAdPanel->activeSelf());
    RequestReward();
    EXPECT_EQ(Events(), std::vector<std::string>{"_MenuCash"});
    // The request only stores the reward; no coins are added until GrantReward runs it.
    ASSERT_TRUE(ads->OnRewardComplete.IsSet());
    ads->GrantReward();
    ads->GrantReward();  // the kit runs a reward once
    // 5 saved coins plus 100, once: the second grant finds nothing left to run.
    EXPECT_EQ(DataManager::GetCoins(), 105);
    EXPECT_EQ(menu->m_CoinsText->text, "105");
    EXPECT_FALSE(menu->m_RewardedAdPanel->activeSelf());
}

TEST_F(MenuManagerTest, ARefusedRewardedAdChangesNothing) {
    connectivity->online = false;
    Boot();
    menu->ShowRewardedAdPanel();
    RequestReward();
    EXPECT_FALSE(ads->OnRewardComplete.IsSet());
    // With no reward stored this does nothing, so the coins stay at 0 and the panel stays open.
    ads->GrantReward();
    EXPECT_EQ(DataManager::GetCoins(), 0);
    EXPECT_TRUE(menu->m_RewardedAdPanel->activeSelf());
    EXPECT_TRUE(Events().empty());
}

TEST_F(MenuManagerTest, DailyClaimsAddTheirAmountAsCoinsWhateverTheUnit) {
    Boot();
    daily->ClaimPrize();
    EXPECT_EQ(DataManager::GetCoins(), 100);
    // The calendar moves on a day so that the second reward falls due.
    platform::DailyRewards::SetCalendar([] { return 20001; });
    daily->ClaimPrize();  // day 2: 250 "Gems"
    // 100 + 250: the unit's name goes to the log but does not affect the sum.
    EXPECT_EQ(DataManager::GetCoins(), 350);
    EXPECT_EQ(menu->m_CoinsText->text, "350");
    EXPECT_TRUE(Debug::Contains("Gems 250"));
    // A disabled menu no longer counts claims.
    menu->gameObject()->SetActive(false);
    // Another new day, so that the unchanged balance is down to the disabled menu and not to a
    // claim that is not yet due.
    platform::DailyRewards::SetCalendar([] { return 20002; });
    daily->ClaimPrize();
    EXPECT_EQ(DataManager::GetCoins(), 350);
    // Disabling the menu also removes its listener, so the event holds no call into an inactive
    // object.
    EXPECT_TRUE(daily->onClaimPrize.empty());
}

TEST_F(MenuManagerTest, PagesOpenTheirAddressesAndTheRatePanelCloses) {
    Boot();
    menu->RateUsPanelShow();
    EXPECT_TRUE(menu->m_RateUsPanel->activeSelf());
    menu->RateUs();
    EXPECT_FALSE(menu->m_RateUsPanel->activeSelf());
    menu->MoreGames();
    menu->Policy();
    std::vector<std::string> urls;
    for (auto& r : trace::Captured("open_url")) urls.push_back(r["url"]);
    EXPECT_EQ(urls, (std::vector<std::string>{MenuManager::kStorePage, MenuManager::kDeveloperPage,
                                              MenuManager::kPrivacyPage}));
    // One click for each of the four calls: showing the panel, rating, more games and the policy.
    EXPECT_EQ(Clicks(), 4u);
}

TEST_F(MenuManagerTest, PlayClicksLoadsBehindTheBarAndSendsItsEvent) {
    Boot();
    menu->StartLoadingScene("VehicleSelection");
    EXPECT_EQ(Clicks(), 1u);
    // Checked before any further frame runs, so the click and the event must be sent by the press
    // itself and not once loading ends.
    EXPECT_EQ(Events(), std::vector<std::string>{"MenuScene:PlayButton:Tap"});
    // Loading spans several frames, so the engine is run until the active scene changes, with a
    // limit of 200 to end a load that never finishes.
    EXPECT_TRUE(
        engine.RunUntil([] { return SceneManager::GetActiveScene()->name() == "VehicleSelection"; }, 200));
}

TEST_F(MenuManagerTest, WithoutASoundManagerButtonsStillAct) {
    withSound = false;
    Boot();
    menu->Setting();
    EXPECT_TRUE(menu->m_SettingPanel->activeSelf());
    menu->StartLoadingScene("VehicleSelection");
    // The click is skipped without stopping the rest: the panel opens and the play event is still
    // sent.
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_EQ(Events(), std::vector<std::string>{"MenuScene:PlayButton:Tap"});
}

}  // namespace

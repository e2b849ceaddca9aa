/*
 * Drives the vehicle selection screen through its public methods and checks what it shows, saves
 * and sends. A test first sets saved data, the catalogue or the connection, then calls Boot(),
 * which runs the scene builder and fills sel and ads; browsing, buying and ad calls follow.
 * Results are read back from the widgets, from DataManager and PlayerPrefs, and from the trace,
 * where one_shot records count clicks and design_event records list the events sent. Rewarded ads
 * take two steps, a request and a later GrantReward(), so a test can act between them.
 */
#include "shell/VehicleSelection.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "ShellKit.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "shell/DataManager.h"

namespace {

using namespace engine;
using game::DataManager;
using game::VehicleData;
using game::VehicleSelection;

const Color kChosen{0, 1, 0, 1};

// Spreads one stat over three different bar values, so a bar wired to the wrong field shows up:
// 0.6 gives speed 0.6, acceleration 0.3 and controls 0.4.
VehicleData Entry(const std::string& name, int price, int ads, float stat) {
    VehicleData v;
    v.Name = name;
    v.CoinPrice = price;
    v.RewardsAdToUnlock = ads;
    v.Speed = stat;
    v.Acceleration = stat / 2;
    v.Controls = 1 - stat;
    return v;
}

// The selection scene as its content sets it, with a catalogue of three vehicles (one free by
// zero ads) unless a test replaces it before boot.
class VehicleSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        connectivity = shell_test::ProvideKitServices();
        catalogue = {Entry("PoliceCar", 0, 0, 0.6f), Entry("SportsCar", 1000, 3, 0.9f),
                     Entry("Suv", 2500, 5, 0.4f)};
        // Runs when the scene is loaded, not here, and reads catalogue and unlockAll through this;
        // what a test changes between SetUp and Boot() therefore counts, and a change after Boot()
        // does not reach the vehicles already built.
        auto scene = [this](Scene&, std::string*) {
            shell_test::AddMusic();
            shell_test::AddSound();
            ads = shell_test::AddAdsManager();
            auto* go = GameObject::Create("VehicleSelection");
            sel = go->AddComponent<VehicleSelection>();
            sel->vehicles = catalogue;
            // The models go into the component's copies; the entries in catalogue stay without an
            // Instance, so tests look at sel->vehicles for models.
            for (auto& v : sel->vehicles) v.Instance.reset(GameObject::Create("Model" + v.Name));
            sel->vehicleNameText.reset(Txt("Name"));
            sel->statusText.reset(Txt("Status"));
            sel->m_CoinsText.reset(Txt("Coins"));
            sel->m_VehiclePrice.reset(Txt("Price"));
            sel->m_VehicleRewardCount.reset(Txt("RewardCount"));
            sel->speedBar.reset(Bar("Speed"));
            sel->accelerationBar.reset(Bar("Acceleration"));
            sel->controlsBar.reset(Bar("Controls"));
            sel->selectButton.reset(Btn("Select"));
            sel->unlockButton.reset(Btn("Unlock"));
            sel->unlockOnRewardButton.reset(Btn("UnlockOnReward"));
            sel->m_VehiclePricePanel.reset(GameObject::Create("PricePanel"));
            sel->m_RewardedAdPanel.reset(GameObject::Create("RewardedAdPanel"));
            sel->m_RewardedAdPanel->SetActive(false);
            sel->m_MainMenuPanel.reset(GameObject::Create("SelectionPanel"));
            sel->m_SettingPanel.reset(GameObject::Create("SettingPanel"));
            sel->m_SettingPanel->SetActive(false);
            sel->m_MusicSlider.reset(GameObject::Create("MusicSlider")->AddComponent<Slider>());
            sel->m_MusicSlider->onValueChanged.AddListener([this](float) { sel->SetMusicVolume(); });
            for (int i = 0; i < 3; ++i) {
                sel->m_ControlsImages.emplace_back(
                    GameObject::Create("C" + std::to_string(i))->AddComponent<Image>());
                sel->m_QualityImages.emplace_back(
                    GameObject::Create("Q" + std::to_string(i))->AddComponent<Image>());
            }
            sel->m_Color = kChosen;
            sel->m_UnlockAllVehiclesForTesting = unlockAll;
            return true;
        };
        auto city = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList({{"VehicleSelection", scene}, {"New Environment", city}});
        SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
        trace::StartCapture();
        Debug::StartCapture();
    }
    void TearDown() override {
        trace::StopCapture();
        Debug::StopCapture();
        platform::ServiceRegistry::Reset();
    }
    // ASSERT_TRUE needs a function that returns void, so the outcome is not handed back. sel and
    // ads are null until this has run.
    void Boot() {
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();
    }
    static Text* Txt(const std::string& n) { return GameObject::Create(n)->AddComponent<Text>(); }
    static Image* Bar(const std::string& n) {
        auto* i = GameObject::Create(n)->AddComponent<Image>();
        i->type = ImageType::Filled;
        return i;
    }
    static Button* Btn(const std::string& n) { return GameObject::Create(n)->AddComponent<Button>(); }

    std::string Shown() const { return sel->vehicleNameText->text; }
    // Counts since SetUp, so tests that care about one press take the count before it and compare.
    size_t Clicks() const { return trace::Captured("one_shot").size(); }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& r : trace::Captured("design_event")) out.push_back(r["id"]);
        return out;
    }
    // One completed "_UnlockVehicleRwd" ad: requested now, granted when `beforeGrant` has run.
    void CompleteUnlockAd(const std::function<void()>& beforeGrant = {}) {
        sel->UnlockVehicleOnReward();
        engine.RunFrames(2);
        // Shows that the request got through: offline, the callback stays unset and there is
        // nothing to grant.
        ASSERT_TRUE(ads->OnRewardComplete.IsSet());
        if (beforeGrant) beforeGrant();
        ads->GrantReward();
    }

    Engine engine;
    std::shared_ptr<shell_test::InstantConnectivity> connectivity;
    std::vector<VehicleData> catalogue;
    bool unlockAll = false;
    VehicleSelection* sel = nullptr;
    game::AdsManager* ads = nullptr;
};

TEST_F(VehicleSelectionTest, StartShowsTheFirstVehicleWithItsStatsAndState) {
    DataManager::AddCoins(700);
    Boot();
    EXPECT_EQ(sel->vehiclesCount, 3);
    EXPECT_EQ(Shown(), "PoliceCar");
    // Zero ads to unlock: unlocked at the first start of the scene.
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("PoliceCar"));
    EXPECT_EQ(sel->statusText->text, "Unlocked");
    EXPECT_FLOAT_EQ(sel->speedBar->fillAmount, 0.6f);
    EXPECT_FLOAT_EQ(sel->accelerationBar->fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(sel->controlsBar->fillAmount, 0.4f);
    EXPECT_TRUE(sel->selectButton->gameObject()->activeSelf());
    EXPECT_FALSE(sel->unlockButton->gameObject()->activeSelf());
    EXPECT_FALSE(sel->m_VehiclePricePanel->activeSelf());
    EXPECT_TRUE(sel->vehicles[0].Instance->activeSelf());
    EXPECT_FALSE(sel->vehicles[1].Instance->activeSelf());
    EXPECT_EQ(sel->m_CoinsText->text, "700");
    EXPECT_EQ(sel->coinsInHand, 700);
    EXPECT_EQ(sel->m_VehicleRewardCount->text, "0/0");
    EXPECT_EQ(game::MusicManager::Instance->GetComponent<AudioSource>()->clip, shell_test::kMenuClip);
}

TEST_F(VehicleSelectionTest, BrowsingWrapsAroundBothWays) {
    Boot();
    // From index 0 back goes to 2, the last of three; one step forward returns to 0, and the next
    // three go 1, 2, 0.
    sel->PreviousVehicle();
    EXPECT_EQ(Shown(), "Suv");
    EXPECT_EQ(sel->statusText->text, "Locked");
    EXPECT_EQ(sel->m_VehiclePrice->text, "2500");
    EXPECT_TRUE(sel->unlockOnRewardButton->gameObject()->activeSelf());
    EXPECT_TRUE(sel->m_VehiclePricePanel->activeSelf());
    EXPECT_FALSE(sel->selectButton->gameObject()->activeSelf());
    EXPECT_TRUE(sel->vehicles[2].Instance->activeSelf());
    EXPECT_FALSE(sel->vehicles[0].Instance->activeSelf());
    sel->NextVehicle();
    EXPECT_EQ(Shown(), "PoliceCar");
    sel->NextVehicle();
    sel->NextVehicle();
    sel->NextVehicle();
    EXPECT_EQ(Shown(), "PoliceCar");
    EXPECT_EQ(Clicks(), 5u);
}

TEST_F(VehicleSelectionTest, BuyingWithExactlyThePriceLeavesZero) {
    DataManager::AddCoins(1000);
    Boot();
    sel->NextVehicle();
    // 1000 - 1000 = 0: the price may use up the whole purse, so the comparison has to let equality
    // through.
    sel->UnlockVehicle();
    EXPECT_EQ(DataManager::GetCoins(), 0);
    EXPECT_EQ(sel->m_CoinsText->text, "0");
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("SportsCar"));
    EXPECT_EQ(sel->statusText->text, "Unlocked");
    // Buying an unlocked vehicle does nothing beyond the click.
    const size_t clicks = Clicks();
    sel->UnlockVehicle();
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(DataManager::GetCoins(), 0);
}

TEST_F(VehicleSelectionTest, OneCoinShortOpensTheRewardedPanelWithTwoClicks) {
    DataManager::AddCoins(999);
    Boot();
    sel->NextVehicle();
    const size_t clicks = Clicks();
    // 999 is below 1000, so nothing is charged or unlocked and the rewarded panel opens instead;
    // that path clicks twice, against once for a press on an unlocked vehicle.
    sel->UnlockVehicle();
    EXPECT_EQ(Clicks(), clicks + 2);
    EXPECT_TRUE(sel->m_RewardedAdPanel->activeSelf());
    EXPECT_EQ(DataManager::GetCoins(), 999);
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked("SportsCar"));
}

TEST_F(VehicleSelectionTest, ThreeAdsUnlockAVehicleThatNeedsThreeAndTheCounterStopsThere) {
    Boot();
    sel->NextVehicle();
    for (int i = 1; i <= 3; ++i) {
        // Read before ad i, so the text runs 0/3, 1/3, 2/3 while the vehicle stays locked; the
        // third grant reaches the target.
        EXPECT_EQ(sel->m_VehicleRewardCount->text, std::to_string(i - 1) + "/3");
        EXPECT_EQ(sel->statusText->text, "Locked");
        CompleteUnlockAd();
    }
    EXPECT_EQ(sel->m_VehicleRewardCount->text, "3/3");
    EXPECT_EQ(sel->statusText->text, "Unlocked");
    EXPECT_TRUE(Debug::Contains("Vehicle unlocked: SportsCar"));
    // A fourth ad is still requested, granted and sent as an event, which makes four events, but
    // the saved count stays at 3.
    CompleteUnlockAd();
    EXPECT_EQ(DataManager::GetRewardedCount("SportsCar"), 3);
    EXPECT_EQ(Events(), std::vector<std::string>(4, "_UnlockVehicleRwd"));
}

// The player browses on while the ad plays: the reward still counts for the vehicle it was asked for.
TEST_F(VehicleSelectionTest, AnAdRewardCountsForTheVehicleShownAtTheRequest) {
    Boot();
    sel->NextVehicle();
    // The step to Suv happens after the request and before the grant. SportsCar goes from 0 to 1,
    // and the display must show Suv's own 0/5 rather than the count just raised.
    CompleteUnlockAd([this] { sel->NextVehicle(); });
    EXPECT_EQ(DataManager::GetRewardedCount("SportsCar"), 1);
    EXPECT_EQ(DataManager::GetRewardedCount("Suv"), 0);
    EXPECT_EQ(Shown(), "Suv");
    EXPECT_EQ(sel->m_VehicleRewardCount->text, "0/5");
}

TEST_F(VehicleSelectionTest, AnOfflineUnlockAdCountsNothing) {
    connectivity->online = false;
    Boot();
    sel->NextVehicle();
    sel->UnlockVehicleOnReward();
    engine.RunFrames(2);
    EXPECT_FALSE(ads->OnRewardComplete.IsSet());
    EXPECT_EQ(DataManager::GetRewardedCount("SportsCar"), 0);
}

TEST_F(VehicleSelectionTest, SavedCountsAtTheTargetUnlockAtStart) {
    // Five equals Suv's target, so starting the scene unlocks it without another ad; SportsCar,
    // with 0 of 3, stays locked.
    for (int i = 0; i < 5; ++i) DataManager::AddRewardedCount("Suv");
    Boot();
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("Suv"));
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked("SportsCar"));
}

TEST_F(VehicleSelectionTest, SelectingSavesTheIndexAndSendsItsEventOnlyWhenUnlocked) {
    Boot();
    sel->NextVehicle();
    sel->SelectVehicle();  // locked
    // A refused select must leave the key absent, since a stored 0 would look the same as choosing
    // PoliceCar.
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedVehicle"));
    EXPECT_TRUE(Events().empty());
    sel->PreviousVehicle();
    sel->SelectVehicle();
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicle", -1), 0);
    EXPECT_EQ(Events(), std::vector<std::string>{"CarSelection:Car:0:Selected"});
}

TEST_F(VehicleSelectionTest, TheCashOfferIsGrantedOnThePressAndTheAdAddsNoMore) {
    catalogue.push_back(Entry("PoliceBike", 800, 2, 0.7f));
    Boot();
    // Index 3 after the push_back, reached by wrapping back from 0.
    sel->PreviousVehicle();  // PoliceBike
    sel->ShowRewardedAdPanel();
    connectivity->online = false;
    sel->WatchRewardedAd();
    engine.RunFrames(2);
    // The press alone takes the purse from 0 to 5000 and unlocks PoliceBike without charging its
    // 800, even with no connection and no callback set.
    EXPECT_EQ(DataManager::GetCoins(), 5000);
    EXPECT_EQ(sel->coinsInHand, 5000);
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("PoliceBike"));
    EXPECT_EQ(sel->statusText->text, "Unlocked");
    EXPECT_FALSE(sel->m_RewardedAdPanel->activeSelf());
    EXPECT_FALSE(ads->OnRewardComplete.IsSet());
    // Online: the press grants again; the reward, if it comes, unlocks the vehicle then shown and adds
    // nothing.
    connectivity->online = true;
    sel->NextVehicle();
    sel->NextVehicle();  // SportsCar
    sel->WatchRewardedAd();
    engine.RunFrames(2);
    EXPECT_EQ(DataManager::GetCoins(), 10000);
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("SportsCar"));
    // Unlike the unlock ad, this reward goes to the vehicle on screen when it arrives: the press
    // was made on SportsCar at index 1, and stepping to 2 makes Suv the one unlocked.
    sel->NextVehicle();  // Suv, still locked, when the reward arrives
    EXPECT_EQ(sel->statusText->text, "Locked");
    ads->GrantReward();
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("Suv"));
    EXPECT_EQ(sel->statusText->text, "Unlocked");
    EXPECT_EQ(DataManager::GetCoins(), 10000);
    EXPECT_EQ(Events(), (std::vector<std::string>{"_RwdCashOnSelection"}));
}

TEST_F(VehicleSelectionTest, AnEmptyCatalogueShowsNothingAndRefusesSelectAndBuy) {
    catalogue.clear();
    DataManager::AddCoins(50);
    Boot();
    // Overwritten after Boot() so that the check on Shown() sees what the calls below wrote.
    sel->vehicleNameText->text = "";
    sel->NextVehicle();
    sel->PreviousVehicle();
    sel->SelectVehicle();
    sel->UnlockVehicle();
    sel->UnlockVehicleOnReward();
    engine.RunFrames(2);
    // With no entries the index has nothing to wrap around, so it stays at 0 and the pointer stays
    // null; code that uses the current vehicle must test for this.
    EXPECT_EQ(sel->selectedVehicle, nullptr);
    EXPECT_EQ(sel->currentVehicleIndex, 0);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedVehicle"));
    EXPECT_FALSE(ads->OnRewardComplete.IsSet());
    EXPECT_EQ(DataManager::GetCoins(), 50);
    EXPECT_FALSE(sel->m_RewardedAdPanel->activeSelf());
    EXPECT_TRUE(Events().empty());
}

TEST_F(VehicleSelectionTest, UnlockAllForTestingUnlocksEveryEntry) {
    unlockAll = true;
    Boot();
    // SportsCar and Suv need ads or coins, so without the flag only PoliceCar would pass.
    for (const auto& v : catalogue) EXPECT_TRUE(DataManager::CheckVehicleUnlocked(v.Name)) << v.Name;
}

TEST_F(VehicleSelectionTest, SettingsSendTheirEventsAndTheSavedSchemeThreeTintsNone) {
    // Three images have indices 0 to 2, so a saved 3 matches none and all stay white; quality 1
    // tints its second image.
    DataManager::SetInputControls(3);
    DataManager::SetQualityLevel(1);
    Boot();
    for (auto& img : sel->m_ControlsImages) EXPECT_EQ(img->color, Color::white());
    EXPECT_EQ(sel->m_QualityImages[1]->color, kChosen);
    // The selection scene's start does not apply the saved level.
    EXPECT_TRUE(trace::Captured("quality_level").empty());
    sel->Setting();
    EXPECT_TRUE(sel->m_SettingPanel->activeSelf());
    EXPECT_FALSE(sel->m_MainMenuPanel->activeSelf());
    // 5 is refused and the saved 3 stays; 0 is then accepted, which tints the first image.
    sel->SetInputSystem(5);
    EXPECT_EQ(DataManager::GetInputControls(), 3);
    sel->SetInputSystem(0);
    EXPECT_EQ(DataManager::GetInputControls(), 0);
    EXPECT_EQ(sel->m_ControlsImages[0]->color, kChosen);
    sel->SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(trace::Captured("quality_level").back()["expensive"], true);
    sel->SettingOk();
    EXPECT_TRUE(sel->m_MainMenuPanel->activeSelf());
    // Changing controls or quality adds no event; only opening and closing the settings do.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"CarSelection:Settings:Tap", "CarSelection:Settings:OKBtn:Tap"}));
}

TEST_F(VehicleSelectionTest, TheMusicSliderRaisesThisScenesOwnDelegate) {
    Boot();
    sel->m_MusicSlider->UserSet(0.5f);
    EXPECT_FLOAT_EQ(DataManager::GetMusicVolume(), 0.5f);
    // Slider 0.5 gives a source volume of 0.4, so the factor scales a full volume of 0.8 and does
    // not replace it.
    EXPECT_FLOAT_EQ(game::MusicManager::Instance->GetComponent<AudioSource>()->volume, 0.4f);
}

TEST_F(VehicleSelectionTest, StartLoadingSceneGoesOnWithoutAClick) {
    Boot();
    const size_t clicks = Clicks();
    sel->StartLoadingScene("New Environment");
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(Events(), std::vector<std::string>{"CarSelection:LoadingScreen:Start"});
    // The load finishes over later steps, so the test waits for the active scene's name, with 200
    // as the limit that ends the wait if it never changes.
    EXPECT_TRUE(
        engine.RunUntil([] { return SceneManager::GetActiveScene()->name() == "New Environment"; }, 200));
}

}  // namespace

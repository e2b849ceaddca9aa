// Interstitial pacing, placements, banners, app-open ads, the privacy page and the singleton.
#include "monetization/AdsManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "AdsManagerFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdsRemoteSettings.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/AppOpenAdapter.h"
#include "monetization/PrivacyPolicyBtn.h"
#include "monetization/RewardedAdAdapter.h"

namespace kit_test {
namespace {

using game::AdsManager;
using game::AnalyticsManager;

using AdsManagerTest = AdsManagerFixture;

// ---------------------------------------------------------------- interstitial pacing

TEST_F(AdsManagerTest, FirstInterstitialGoesToTheSpinnerAtOnce) {
    // Neither network has been started here, and no frame is stepped between the call and the
    // checks. The request itself opens the spinner and stores the placement, so both can be read
    // straight away.
    manager->ShowInterstitial("LevelComplete");
    EXPECT_TRUE(SpinnerActive());
    EXPECT_EQ(spinner->adType, game::AdSpinner::AdType::Interstitial);
    EXPECT_EQ(AnalyticsManager::PlacementName, "LevelComplete");
}

// Counted from the request at t, the spinner closes at t+3.5 and the interstitial timer lands on
// t+13.5. The second request comes at t+13.0 and is refused, the third at t+13.6 and is let
// through. A gap counted from the request would have ended at t+10 and let the second one pass.
TEST_F(AdsManagerTest, RetriedInterstitialStartsTheGapFromTheRetrysEndEvenWithoutAnAd) {
    manager->ShowInterstitial("LevelFailed");
    const float requested = engine::Time::time;
    // FramesUntilSpinnerCloses returns -1 when the spinner outlasts its frame limit, so the ASSERT
    // ends the test before the time checks below run on a spinner that never closed.
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    EXPECT_NEAR(engine::Time::time - requested, 3.5f, 0.05f) << "half a second of bar, three of retry";
    // Neither network had an ad; both timers are set from the moment the retry ended.
    EXPECT_FLOAT_EQ(manager->InterstitialTimer, engine::Time::time + 10.0f);
    EXPECT_FLOAT_EQ(manager->AppOpenTimer, engine::Time::time + 5.0f);

    Seconds(9.5f);
    manager->ShowInterstitial("MiniMissionAccepted");
    EXPECT_FALSE(SpinnerActive()) << "inside the gap nothing is shown";
    EXPECT_EQ(AnalyticsManager::PlacementName, "MiniMissionAccepted") << "but the placement is recorded";

    Seconds(0.6f);
    manager->ShowInterstitial("MiniMissionRejected");
    EXPECT_TRUE(SpinnerActive());
}

TEST_F(AdsManagerTest, TheGapIsTheRemoteInterstitialDelay) {
    game::AdsRemoteSettings remote;
    // Thirty seconds take the place of the ten that apply in the other tests. The setting is
    // static on the manager, and the gap still counts from the moment the retry ends.
    remote.NextInterstitialDelay = 30;
    AdsManager::SetRemoteSettings(remote);
    manager->ShowInterstitial("LevelComplete");
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    EXPECT_FLOAT_EQ(manager->InterstitialTimer, engine::Time::time + 30.0f);
}

// An interstitial that is already loaded takes the short path: the spinner only fills its bar and
// hands over, the three-second retry never runs, and neither timer is touched. This is the
// counterpart of the retry tests, where the end of the retry sets the timer.
TEST_F(AdsManagerTest, InterstitialReadyWhenTheBarFillsIsShownWithoutStartingTheGap) {
    StartMediation();
    LoadMediationInterstitial();
    manager->ShowInterstitial("Mission_Panel_Appear");
    int frames = FramesUntilSpinnerCloses();
    // The bar takes half a second and the retry three more, so a count between 25 and 40 frames
    // can only be the bar. The lower bound also catches a spinner that closes before the bar has
    // filled.
    EXPECT_GT(frames, 25);
    EXPECT_LT(frames, 40) << "closed by the hand-over, not after the retry";
    EXPECT_TRUE(mediation->IsFullScreenAdOpen());
    // Both timers still hold zero, their value before any gap has started. That is why the second
    // request at the end of this test is not refused.
    EXPECT_EQ(manager->InterstitialTimer, 0.0f);
    EXPECT_EQ(manager->AppOpenTimer, 0.0f);
    // The show names the placement that asked for it.
    auto shows = engine::trace::Captured("ad_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["placement"], "Mission_Panel_Appear");

    // An immediate second request goes straight to the spinner again.
    manager->ShowInterstitial("LevelComplete");
    EXPECT_TRUE(SpinnerActive());
}

TEST_F(AdsManagerTest, RetryShowsTheMediationInterstitialThatLoadedDuringTheWait) {
    StartMediation();
    manager->ShowInterstitial("LevelComplete");
    // Forty frames take the spinner past the bar, which fills in fewer than that, and into the
    // retry. The load asked for at that point cannot answer by itself, because the mediation SDK
    // runs in manual time until AdvanceMediation moves its clock.
    Frames(40);  // the bar is full: nothing ready, a load was asked for, the retry waits
    ASSERT_TRUE(SpinnerActive());
    AdvanceMediation();  // the load answers on the SDK's thread
    ASSERT_TRUE(mediation->IsInterstitialReady());
    // The ad is loaded but no frame has run since, so nothing can have shown it yet. It opens only
    // while the frames below are stepped.
    EXPECT_FALSE(mediation->IsFullScreenAdOpen());
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    EXPECT_TRUE(mediation->IsFullScreenAdOpen());
    // An ad shown out of the retry does start the gap, unlike one handed over when the bar fills.
    EXPECT_FLOAT_EQ(manager->InterstitialTimer, engine::Time::time + 10.0f);
}

// Only the mobile-ads network is started, so the mediation network has nothing to offer for the
// whole wait and the retry has to turn to the other one. StartMobileAds also lets the first loads
// answer, which is where this interstitial comes from.
TEST_F(AdsManagerTest, RetryFallsBackToTheMobileAdsInterstitial) {
    StartMobileAds();
    ASSERT_TRUE(admob->HasInterstitial(false));
    manager->ShowInterstitial("LevelComplete");
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    EXPECT_TRUE(mobileAds->IsFullScreenAdOpen());
    EXPECT_FALSE(mediation->IsFullScreenAdOpen());
    auto shows = engine::trace::Captured("ad_show");
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back()["format"], "Interstitial");
    // The placement travels with the show on this network too, so the reports name the request and
    // not the network that happened to fill it.
    EXPECT_EQ(shows.back()["placement"], "LevelComplete");
}

TEST_F(AdsManagerTest, ResetInterstitialTimeEndsTheGap) {
    manager->ShowInterstitial("LevelComplete");
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    // No frame passes between the spinner closing and this request, so it falls at the very start
    // of the ten-second gap and is refused. After the reset the same request, at the same game
    // time, goes through.
    manager->ShowInterstitial("LevelComplete");
    EXPECT_FALSE(SpinnerActive());
    manager->ResetInterstitialTime();
    manager->ShowInterstitial("LevelComplete");
    EXPECT_TRUE(SpinnerActive());
}

// Every interstitial placement of the game reaches the manager and is recorded for the reports.
TEST_F(AdsManagerTest, EveryInterstitialPlacementIsRecorded) {
    for (const char* placement : {"Mission_Panel_Appear", "LevelComplete", "LevelFailed",
                                  "MiniMissionAccepted", "MiniMissionRejected"}) {
        SCOPED_TRACE(placement);
        // The previous round ended with a retry that started the gap, so without this reset every
        // round after the first would be refused and the spinner would stay closed.
        manager->ResetInterstitialTime();
        manager->ShowInterstitial(placement);
        EXPECT_EQ(AnalyticsManager::PlacementName, placement);
        EXPECT_TRUE(SpinnerActive());
        // Each round waits for the spinner to close. Otherwise the next round's SpinnerActive
        // check would pass on the spinner left open by this one.
        ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    }
}

TEST_F(AdsManagerTest, MissingSpinnerIsReportedAndNothingIsShown) {
    // This clears only the manager's reference. The fixture's own spinner pointer and the object
    // in the scene stay as they were.
    manager->AdsSpinner.reset();
    manager->ShowInterstitial("LevelComplete");
    EXPECT_TRUE(engine::Debug::Contains("AdsSpinner is not set"));
    // The placement is recorded before the spinner is looked up, so even a request that can show
    // nothing leaves its name behind.
    EXPECT_EQ(AnalyticsManager::PlacementName, "LevelComplete");
}

// ---------------------------------------------------------------- banners

TEST_F(AdsManagerTest, BannerWishFollowsShowAndHide) {
    StartMobileAds();
    manager->ShowBanner();
    EXPECT_TRUE(manager->BannerStatus);
    EXPECT_TRUE(admob->IsBannerWanted());
    EXPECT_NE(admob->Banner(), nullptr);
    manager->HideBanner();
    EXPECT_FALSE(manager->BannerStatus);
    EXPECT_FALSE(admob->IsBannerWanted());
    // Calls counts exact names in the mediation SDK's call log. Zero means the manager did not
    // pass the hide on to a network that has not been started, although the adapter is present in
    // the scene.
    EXPECT_EQ(Calls("HideBanner"), 0) << "the mediation network was never started";
}

// BannerStatus and MrecStatus are the current wishes, BannerWasActive and MrecWasActive the copies
// that HideAllBanners takes before it clears them. ResumeAllBanners works from the copies, so the
// order hide, then resume matters.
TEST_F(AdsManagerTest, HideAllBannersRemembersWhatWasWantedAndResumeBringsItBack) {
    StartMobileAds();
    manager->ShowBanner();
    manager->ShowMREC();
    manager->HideAllBanners();
    EXPECT_TRUE(manager->BannerWasActive);
    EXPECT_TRUE(manager->MrecWasActive);
    EXPECT_FALSE(manager->BannerStatus);
    EXPECT_FALSE(manager->MrecStatus);
    manager->ResumeAllBanners();
    EXPECT_TRUE(manager->BannerStatus);
    EXPECT_TRUE(manager->MrecStatus);
    EXPECT_TRUE(admob->IsBannerWanted());
}

TEST_F(AdsManagerTest, RepositionBannerToTheSamePlaceDoesNothingAndToAnotherRemovesBothBanners) {
    StartMediation();
    StartMobileAds();
    manager->ShowBanner();
    ASSERT_NE(admob->Banner(), nullptr);
    // Bottom and Full are the values the manager already holds, so the call leaves the live banner
    // alone on both networks. A needless destroy would cost a new load.
    manager->RepositionBanner(platform::AdPosition::Bottom, AdsManager::BannerWidth::Full);
    EXPECT_NE(admob->Banner(), nullptr);
    EXPECT_EQ(Calls("DestroyBanner"), 0);

    // A real change destroys the banner on both networks, since either may hold one, and stores
    // the new position and width. BannerStatus stays true, so a later show can create the banner
    // in the new place.
    manager->RepositionBanner(platform::AdPosition::Top, AdsManager::BannerWidth::Half);
    EXPECT_EQ(admob->Banner(), nullptr);
    EXPECT_EQ(Calls("DestroyBanner"), 1);
    EXPECT_TRUE(manager->BannerStatus) << "the wish stays for the next show";
    EXPECT_EQ(manager->BannerPos, platform::AdPosition::Top);
    EXPECT_EQ(manager->BannerSize, AdsManager::BannerWidth::Half);
}

TEST_F(AdsManagerTest, MrecShowHideDestroyAndReposition) {
    StartMobileAds();
    manager->ShowMREC();
    EXPECT_TRUE(manager->MrecStatus);
    EXPECT_NE(admob->Mrec(), nullptr);
    manager->HideMREC();
    EXPECT_FALSE(manager->MrecStatus);
    // The wish is raised again first, so that the false MrecStatus at the end can only come from
    // the reposition and not from the hide above. Here the MREC differs from the banner, whose
    // wish survives a move.
    manager->ShowMREC();
    manager->RepositionMREC(platform::AdPosition::BottomLeft);  // the current place
    EXPECT_NE(admob->Mrec(), nullptr);
    manager->RepositionMREC(platform::AdPosition::TopRight);
    EXPECT_EQ(admob->Mrec(), nullptr);
    EXPECT_FALSE(manager->MrecStatus);
    EXPECT_EQ(manager->MrecPos, platform::AdPosition::TopRight);
}

TEST_F(AdsManagerTest, CollapsibleBannerReplacesTheStandardOne) {
    StartMobileAds();
    manager->ShowBanner();
    manager->ShowCollapsibleBanner();
    EXPECT_TRUE(admob->IsCollBannerWanted());
    EXPECT_FALSE(manager->BannerStatus);
    // The standard banner is destroyed and not merely hidden, and its wish is withdrawn as well,
    // so the two kinds do not stand on screen together.
    EXPECT_EQ(admob->Banner(), nullptr);
    manager->HideCollapsibleBanner();
    EXPECT_FALSE(admob->IsCollBannerWanted());
    // Hiding only withdraws the wish, while destroying drops the object. The banner is therefore
    // shown again first, to give the destroy something to remove.
    manager->ShowCollapsibleBanner();
    manager->DestroyCollapsibleBanner();
    EXPECT_EQ(admob->CollBanner(), nullptr);
}

// A loaded mediation banner makes the manager show it and withdraw the mobile-ads one. If showing
// it also asked for a load, each answer would trigger the next, so the test runs ten rounds of 500
// ms SDK time and counts the loads.
TEST_F(AdsManagerTest, MediationBannerLoadedShowsThatBannerWithoutLoadingAgain) {
    StartMediation();
    StartMobileAds();
    manager->ShowBanner();
    admost->LoadBanner();
    for (int i = 0; i < 10; ++i) {  // many SDK answers and frames: a reload loop would show here
        AdvanceMediation();
        Frames(5);
    }
    int loads = 0;
    // This matches on the start of the entry, not on the whole name as Calls does, so a LoadBanner
    // entry with anything after the name is counted too.
    for (const auto& c : mediation->Calls()) loads += c.rfind("LoadBanner", 0) == 0;
    EXPECT_EQ(loads, 2) << "only the adapter's own two loads";
    EXPECT_TRUE(mediation->IsBannerVisible());
    EXPECT_TRUE(manager->BannerStatus);
    // The mobile-ads banner object is kept and only its wish is gone, which leaves it at hand if
    // the mediation banner fails later.
    ASSERT_NE(admob->Banner(), nullptr);
    EXPECT_FALSE(admob->IsBannerWanted()) << "the mobile-ads banner gave way";
}

// ShowBanner is never called, so the wish is false when the load answers. The handler has to check
// the wish at that moment and hide the banner, or it would appear on a screen that asked for none.
TEST_F(AdsManagerTest, MediationBannerLoadedWhileNoBannerIsWantedIsHidden) {
    StartMediation();
    admost->LoadBanner();
    AdvanceMediation();
    Frames(3);
    EXPECT_FALSE(mediation->IsBannerVisible());
    EXPECT_GE(Calls("HideBanner"), 1);
}

TEST_F(AdsManagerTest, MediationBannerFailureBringsBackTheMobileAdsBannerWhenWanted) {
    StartMediation();
    StartMobileAds();
    manager->ShowBanner();
    manager->BannerStatus = true;
    // Hiding directly on the adapter leaves the manager's wish untouched. When IsBannerWanted
    // turns true again below, only the failure handler can have done it.
    admob->HideBanner();
    mediation->Raise([](const platform::MediationCallbacks& cb) { cb.onBannerFail("No fill"); });
    // Raise leaves the callback to the SDK's thread, advancing by zero runs it there without
    // moving the clock, and the frames that follow let the dispatcher carry the result to the
    // game.
    AdvanceMediation(0ms);
    Frames(2);
    EXPECT_TRUE(admob->IsBannerWanted());
    EXPECT_GE(Calls("HideBanner"), 1);

    // The mobile-ads banner is still wanted from the first half. With the manager's wish gone, the
    // failure has to withdraw it, not just refrain from bringing it back.
    manager->BannerStatus = false;
    mediation->Raise([](const platform::MediationCallbacks& cb) { cb.onBannerFail("No fill"); });
    AdvanceMediation(0ms);
    Frames(2);
    EXPECT_FALSE(admob->IsBannerWanted());
}

// ---------------------------------------------------------------- app-open ads

TEST_F(AdsManagerTest, ForegroundReturnsWithinTheGapGiveOneAppOpenAttempt) {
    StartMobileAds();
    ASSERT_NE(admob->AppOpen(), nullptr);
    // The notifier's thread reports the app back in front, twice within five seconds.
    ReturnToForeground();
    Frames(1);
    ASSERT_TRUE(FramesUntil([&] { return mobileAds->IsFullScreenAdOpen(); }, 5));
    const float firstTimer = manager->AppOpenTimer;
    EXPECT_FLOAT_EQ(firstTimer, engine::Time::time + 5.0f);
    // The fixture keeps full-screen ads open for an hour, so the ad must be closed by hand. Left
    // open, it would make the later checks for an open ad meaningless.
    mobileAds->CloseOpenAd();
    AdvanceMobileAds(0ms);  // closed on the SDK's thread
    Frames(2);              // the adapter asks for the next app-open ad
    AdvanceMobileAds();     // which loads
    Frames(2);
    ASSERT_NE(admob->AppOpen(), nullptr);

    // Two seconds after the first attempt the timer still has about three to run. An ad is loaded,
    // so only the gap can hold it back, and the unchanged timer shows that a refused return does
    // not prolong the gap.
    Seconds(2.0f);
    ReturnToForeground();
    Frames(2);
    EXPECT_FALSE(mobileAds->IsFullScreenAdOpen());
    EXPECT_EQ(manager->AppOpenTimer, firstTimer);

    // Together with the two seconds above this makes 5.5, past the five-second gap, so the ad that
    // was held back is shown now.
    Seconds(3.5f);
    ReturnToForeground();
    Frames(2);
    EXPECT_TRUE(mobileAds->IsFullScreenAdOpen());
}

TEST_F(AdsManagerTest, BackgroundIsIgnoredAndFamilyModeShowsNoAppOpen) {
    StartMobileAds();
    // The state change comes from a foreign thread, as the notifier would deliver it. Joining
    // before the frames run makes sure the report has been handed over by the time the dispatcher
    // drains.
    std::thread([&] { manager->OnAppStateChanged(platform::AppState::Background); }).join();
    Frames(2);
    EXPECT_EQ(manager->AppOpenTimer, 0.0f);

    manager->IsForFamily = true;
    std::thread([&] { manager->OnAppStateChanged(platform::AppState::Foreground); }).join();
    Frames(2);
    // A timer still at zero shows that family mode stops the attempt before the gap is started,
    // not only that no ad appeared.
    EXPECT_EQ(manager->AppOpenTimer, 0.0f);
    EXPECT_FALSE(mobileAds->IsFullScreenAdOpen());
}

TEST_F(AdsManagerTest, FirstAutoShowRequestSinceInstallationIsIgnoredWithSkipFirstAppopen) {
    ASSERT_FALSE(engine::PlayerPrefs::HasKey("FirstLaunch"));
    manager->SetAppOpenAutoShow(true);
    // The first request is swallowed but writes FirstLaunch, and that stored key makes the
    // identical second request count. Turning auto-show off afterwards works directly.
    EXPECT_FALSE(admob->ShowAppOpenOnLoad);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstLaunch"), 1);
    manager->SetAppOpenAutoShow(true);
    EXPECT_TRUE(admob->ShowAppOpenOnLoad);
    manager->SetAppOpenAutoShow(false);
    EXPECT_FALSE(admob->ShowAppOpenOnLoad);
}

TEST_F(AdsManagerTest, WithoutSkipFirstAppopenTheFirstAutoShowRequestCounts) {
    manager->SkipFirstAppopen = false;
    manager->SetAppOpenAutoShow(true);
    EXPECT_TRUE(admob->ShowAppOpenOnLoad);
    // The first launch is used up even when it is not skipped, so switching SkipFirstAppopen on
    // later would not swallow a request.
    EXPECT_FALSE(AdsManager::isFirstLaunch());
}

// ---------------------------------------------------------------- privacy page, device id

TEST_F(AdsManagerTest, PrivacyButtonOpensThePageAndHoldsBackAppOpen) {
    // The button component is given no reference to the manager, yet it opens the manager's
    // address.
    auto* button = GameObject::Create("PolicyButton")->AddComponent<game::PrivacyPolicyBtn>();
    button->VisitWebsite();
    auto urls = engine::trace::Captured("open_url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://example.org/privacy");
    // Opening the page sends the player out of the app. Moving the timer five seconds ahead keeps
    // a quick return from being met with an app-open ad.
    EXPECT_FLOAT_EQ(manager->AppOpenTimer, engine::Time::time + 5.0f);
}

TEST_F(AdsManagerTest, MissingPrivacyAddressShowsAShortToast) {
    manager->PrivacyPolicy.clear();
    manager->VisitPrivacyPolicy();
    // It starts as true because Toasts writes to it only when a toast was captured. The false
    // below therefore comes from the toast itself.
    bool isLong = true;
    EXPECT_EQ(Toasts(&isLong), std::vector<std::string>{"PrivacyPolicy is missing!"});
    EXPECT_FALSE(isLong);
    EXPECT_EQ(Count("open_url"), 0u);
}

TEST_F(AdsManagerTest, AdvertisingIdComesFromThePublisherClassOrIsNone) {
    EXPECT_EQ(AdsManager::GetAdvertisingID(), std::optional<std::string>("ad-id-1234"));
    android->SetActivityAvailable(false);
    EXPECT_EQ(AdsManager::GetAdvertisingID(), std::nullopt);
    // The activity is made available again so that the next result comes from the failing bridge
    // alone. Both kinds of trouble end in an empty optional and not in an exception.
    android->SetActivityAvailable(true);
    android->SetFailing(true);
    EXPECT_EQ(AdsManager::GetAdvertisingID(), std::nullopt);
}

// ---------------------------------------------------------------- singleton and settings

TEST_F(AdsManagerTest, ACopyInALaterSceneDestroysItselfAndTheFirstSurvives) {
    // Loading another scene is what puts the first manager to the test: its object has to outlive
    // the kit scene, and Instance must still point to the very same component.
    engine::SceneManager::LoadScene("Other");
    Frames(1);
    ASSERT_EQ(AdsManager::Instance(), manager);
    auto* copy = GameObject::Create("AdsManager2")->AddComponent<AdsManager>();
    (void)copy;
    // The copy is gone after this frame, so its pointer must not be used from here on. The checks
    // look objects up by name instead.
    Frames(1);
    EXPECT_EQ(AdsManager::Instance(), manager);
    EXPECT_EQ(GameObject::Find("AdsManager2"), nullptr);
    EXPECT_NE(GameObject::Find("AdsManager"), nullptr);
}

TEST_F(AdsManagerTest, BlankUnitIdsAreFilledFromTheKitSettings) {
    // The fixture sets no unit ids on the manager, so what it holds now was filled in during
    // start-up. An unknown key gives an empty string and no error.
    EXPECT_EQ(manager->BannerID, AdsManager::KitSetting("adUnits", "BannerID"));
    EXPECT_FALSE(manager->RewardedID.empty());
    EXPECT_FALSE(AdsManager::KitSetting("mediation", "ApplicationIdAndroid").empty());
    EXPECT_EQ(AdsManager::KitSetting("adUnits", "NoSuchKey"), "");
}

}  // namespace
}  // namespace kit_test

namespace kit_test {
namespace {

// The kit's objects as scene data: every field and reference the manager, spinner and buttons read.
TEST(AdsManagerContent, KitObjectsLoadFromSceneData) {
    // Declared before the engine, this guard is destroyed after it, and it also runs when an
    // ASSERT leaves the test early. There is no fixture here whose TearDown could switch the
    // logger back on.
    struct LogsBack {
        ~LogsBack() { engine::Debug::SetEnabled(true); }  // the manager switches the logger by "UseLogs"
    } logsBack;
    engine::Engine engine;
    engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
    // Enums are stored as numbers: BannerSize 1 must read back as Half, BannerPos 0 as Top and
    // MrecPos 6 as Center. References are paths from the root object, and a path may stand for an
    // object, as bg does, or for a component on it, as loadingBar does.
    const auto doc = nlohmann::json::parse(R"({"objects": [
      {"name": "AdsManager", "components": [{"type": "AdsManager", "SkipFirstAppopen": false, "IsForFamily": true,
        "BannerID": "scene-banner", "BannerSize": 1, "BannerPos": 0, "MrecPos": 6, "NextAppOpenDelay": 8,
        "PrivacyPolicy": "https://example.org/p", "Admob": "AdsManager/Admob", "Admost": "AdsManager/Admost",
        "AdsSpinner": "AdsManager/Spinner"}],
       "children": [
        {"name": "Admob", "components": [{"type": "AdNetworkAdmob"}]},
        {"name": "Admost", "components": [{"type": "AMRDemoScript", "enabled": false}]},
        {"name": "Spinner", "active": false, "components": [{"type": "AdSpinner", "bg": "AdsManager/Spinner/Bg",
          "loadingBar": "AdsManager/Spinner/Bar"}],
         "children": [{"name": "Bg", "active": false}, {"name": "Bar", "components": [{"type": "Image"}]}]}]},
      {"name": "Watch", "components": [{"type": "Button", "onClick": [{"target": "Watch", "method": "CallRewardedAd"}]},
                                       {"type": "RewardedAdAdapter", "PlacementName": "ShopCoins"}]},
      {"name": "Policy", "components": [{"type": "Button", "onClick": [{"target": "Policy", "method": "VisitWebsite"}]},
                                        {"type": "PrivacyPolicyBtn"}]},
      {"name": "FirstTouch", "components": [{"type": "AppOpenAdapter"}]}
    ]})");
    // The builder holds doc by reference, so doc has to outlive each load of this scene.
    engine::SceneManager::SetBuildList({{"Kit", [&](engine::Scene&, std::string* error) {
                                             return engine::Content::BuildScene(doc, "kit.json", error);
                                         }}});
    // Only Boot runs and no frame is stepped, so everything checked below must be in place before
    // the first frame.
    ASSERT_TRUE(engine.Boot(0));
    AdsManager* m = AdsManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->SkipFirstAppopen);
    EXPECT_TRUE(m->IsForFamily);
    EXPECT_EQ(m->BannerID, "scene-banner") << "scene values win over the kit settings";
    EXPECT_EQ(m->BannerSize, AdsManager::BannerWidth::Half);
    EXPECT_EQ(m->BannerPos, platform::AdPosition::Top);
    EXPECT_EQ(m->MrecPos, platform::AdPosition::Center);
    EXPECT_EQ(m->NextAppOpenDelay, 8);
    EXPECT_NE(m->Admob.get(), nullptr);
    ASSERT_NE(m->Admost.get(), nullptr);
    // The scene gives the adapter no ids, so this one was filled in from the kit settings.
    // RewardedID below is the same case on the manager, while BannerID above keeps its scene
    // value.
    EXPECT_EQ(m->Admost->ApplicationIdAndroid, AdsManager::KitSetting("mediation", "ApplicationIdAndroid"));
    EXPECT_FALSE(m->Admost->RewardedVideoIdAndroid.empty());
    EXPECT_EQ(m->RewardedID, AdsManager::KitSetting("adUnits", "RewardedID"));
    ASSERT_NE(m->AdsSpinner.get(), nullptr);
    EXPECT_NE(m->AdsSpinner->bg.get(), nullptr);
    EXPECT_NE(m->AdsSpinner->loadingBar.get(), nullptr);
    auto* watch = GameObject::Find("Watch");
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->GetComponent<game::RewardedAdAdapter>()->PlacementName, "ShopCoins");
    // The one listener is the onClick entry of the scene data. The click itself is not fired here.
    EXPECT_EQ(watch->GetComponent<engine::Button>()->onClick.GetPersistentEventCount(), 1);
}

}  // namespace
}  // namespace kit_test

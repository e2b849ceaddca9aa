// Rewarded requests: the connectivity check, the pending reward, its 0.1-second grant by each of
// the three triggers, the scene change in between, and the button that asks for one.
#include <gtest/gtest.h>

#include "AdsManagerFixture.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/RewardedAdAdapter.h"

namespace kit_test {
namespace {

using game::AdsManager;
using game::AnalyticsManager;

// A request passes through stages that the helpers walk in order: ShowRewarded starts the
// connectivity check, AnswerProbes brings back its answer and the spinner opens, the spinner
// closes after the ad attempt, and a later trigger leads to the grant. Each test stops at the
// stage it wants to look at.
class RewardedTest : public AdsManagerFixture {
protected:
    // A reward owned by the scene's menu object that counts its runs.
    AdsManager::RewardAction Counting(int* runs, engine::Object* owner = nullptr) {
        // The owner decides how long the reward stays valid: the menu goes with its scene, while a
        // caller can pass an object that outlasts it. The lambda keeps the raw pointer, so the
        // counter has to live as long as the action can still run.
        return AdsManager::RewardAction(owner ? owner : menu, [runs] { ++*runs; });
    }
    // A connected request whose answer has come back (the probe runs on the service's thread).
    void RequestConnected(AdsManager::RewardAction action, const std::string& placement) {
        manager->ShowRewarded(std::move(action), placement);
        AnswerProbes();
        // A failed ASSERT in a helper returns from the helper alone. The calling test carries on,
        // so its later failures may only follow from this one.
        ASSERT_TRUE(SpinnerActive());
    }
    // A connected request with no ad anywhere: the spinner closes after the retry, the reward waits.
    void RequestWithNoAd(AdsManager::RewardAction action, const std::string& placement = "_MenuCash") {
        RequestConnected(std::move(action), placement);
        ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    }
    // Runs frames until the count moves; the game seconds it took, or -1.
    float SecondsUntil(const int* runs, int from) {
        // The clock is read before the first step, so the result includes the frame in which the
        // count moved. If the count already differs from the expected start, the result is one
        // frame's time. After 600 frames without a change the -1 fails the callers'
        // greater-than-zero checks.
        const float start = engine::Time::time;
        for (int i = 0; i < 600; ++i) {
            engine.StepFrame();
            if (*runs != from) return engine::Time::time - start;
        }
        return -1.0f;
    }
};

TEST_F(RewardedTest, OfflineRequestShowsTheLongToastAndChangesNothing) {
    int earlier = 0, offline = 0;
    // This leaves a reward pending, so the offline request has something it could wrongly replace.
    RequestWithNoAd(Counting(&earlier), "_MenuCash");
    // Drops the design event and other records of the first request. The checks below then see
    // just what the offline request produced.
    engine::trace::ClearCaptured();

    connectivity->SetMode(platform::NetworkMode::Offline);
    manager->ShowRewarded(Counting(&offline), "_UnlockVehicleRwd");
    AnswerProbes();
    bool isLong = false;
    EXPECT_EQ(Toasts(&isLong), std::vector<std::string>{"Sorry, No Internet Connection!"});
    EXPECT_TRUE(isLong);
    EXPECT_FALSE(SpinnerActive());
    EXPECT_EQ(AnalyticsManager::PlacementName, "_MenuCash");
    EXPECT_TRUE(DesignEvents().empty());

    // The earlier pending reward is the one a trigger still grants.
    InvokeRewardFromAnotherThread();
    // At 1/60 s a frame, ten frames are about 0.17 s, enough for the drain and the 0.1 s delay
    // that follows it.
    Frames(10);
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(offline, 0);
}

TEST_F(RewardedTest, ConnectedRequestRecordsThePlacementSendsItAsADesignEventAndFillsTheBar) {
    int runs = 0;
    RequestConnected(Counting(&runs), "_RwdCashOnSelection");
    EXPECT_EQ(AnalyticsManager::PlacementName, "_RwdCashOnSelection");
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"_RwdCashOnSelection"});
    EXPECT_EQ(spinner->adType, game::AdSpinner::AdType::videoAd);
    EXPECT_TRUE(manager->OnRewardComplete.IsSet());
    EXPECT_EQ(runs, 0);
}

// Every rewarded placement of the game reaches the manager and doubles as a design event id.
TEST_F(RewardedTest, EveryRewardedPlacementIsRecordedAndSent) {
    const std::vector<std::string> placements = {"_MenuCash",
                                                 "_UnlockVehicleRwd",
                                                 "_RwdCashOnSelection",
                                                 "DoubleReward:Clicked",
                                                 "VehicleUnlockedGameplay",
                                                 "MobilePurchaseHelicopter",
                                                 "MobilePurchaseCar",
                                                 "MobilePurchaseBike"};
    for (const auto& p : placements) {
        SCOPED_TRACE(p);
        int runs = 0;
        RequestWithNoAd(Counting(&runs), p);
        EXPECT_EQ(AnalyticsManager::PlacementName, p);
    }
    // The capture is not cleared between rounds, so one comparison proves that each placement was
    // sent exactly once and in request order.
    EXPECT_EQ(DesignEvents(), placements);
}

TEST_F(RewardedTest, WithNoAdAnywhereTheSpinnerClosesAfterAboutThreeAndAHalfSeconds) {
    int runs = 0;
    RequestConnected(Counting(&runs), "_MenuCash");
    // Read once the spinner is open, so time spent on the connectivity check is not counted. The
    // tolerance of 0.05 s is three frames at 1/60 s.
    const float opened = engine::Time::time;
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    EXPECT_NEAR(engine::Time::time - opened, 3.5f, 0.05f);
    EXPECT_EQ(manager->InterstitialTimer, 0.0f) << "no pacing timer moves for rewarded ads";
    EXPECT_EQ(manager->AppOpenTimer, 0.0f);
    EXPECT_EQ(runs, 0) << "the reward waits for a trigger";
}

TEST_F(RewardedTest, TheRewardRunsATenthOfASecondAfterTheTriggerAndOnlyOnce) {
    int runs = 0;
    RequestWithNoAd(Counting(&runs));
    InvokeRewardFromAnotherThread();
    engine.StepFrame();  // the dispatcher drains: the grant is now a delayed call
    ASSERT_TRUE(manager->IsInvoking("GrantReward"));
    float waited = SecondsUntil(&runs, 0);
    // The small slack absorbs the rounding of subtracting two float times. A delayed call can only
    // fire on a frame boundary, so it may come up to one frame late: from 0.1 s to just under
    // 0.117 s.
    EXPECT_GE(waited, 0.1f - 1e-4f);
    EXPECT_LT(waited, 0.1f + 1.0f / 60.0f);
    // The grant empties the pending action, and that is why the second trigger below has nothing
    // to run.
    EXPECT_FALSE(manager->OnRewardComplete.IsSet());

    // Earned reward and then an interstitial close: the second trigger finds nothing to run.
    InvokeRewardFromAnotherThread();
    Frames(20);
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardedTest, TwoTriggersInARowRunThePendingRewardOnce) {
    int runs = 0;
    RequestWithNoAd(Counting(&runs));
    // Both triggers are queued before any frame runs, so the second arrives while the first one's
    // delay is still going. The test above covers the other case, a trigger after the grant has
    // finished.
    InvokeRewardFromAnotherThread();
    InvokeRewardFromAnotherThread();
    Frames(20);
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardedTest, ANullActionClearsThePendingReward) {
    int runs = 0;
    RequestWithNoAd(Counting(&runs));
    // The null action still goes through the whole request and replaces the pending reward; it
    // does not leave the earlier one in place.
    RequestWithNoAd(nullptr, "MobilePurchaseHelicopter");
    EXPECT_FALSE(manager->OnRewardComplete.IsSet());
    InvokeRewardFromAnotherThread();
    Frames(20);
    EXPECT_EQ(runs, 0);
}

TEST_F(RewardedTest, MediationVideoCompletionGrantsTheReward) {
    StartMediation();
    // The video is loaded before the request, so an ad is ready when the spinner closes.
    LoadMediationVideo();
    int runs = 0;
    RequestConnected(Counting(&runs), "DoubleReward:Clicked");
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    ASSERT_TRUE(mediation->IsFullScreenAdOpen());
    mediation->CloseOpenAd(true);
    AdvanceMediation(0ms);  // complete and dismiss arrive on the SDK's thread
    EXPECT_GT(SecondsUntil(&runs, 0), 0.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardedTest, MobileAdsEarnedRewardGrantsTheRewardAfterTheRetry) {
    StartMobileAds();
    ASSERT_TRUE(admob->HasRewarded(false));
    int runs = 0;
    // The helper fits here despite its name: it checks only that the spinner opens and closes, and
    // the mobile-ads video is already open when it returns.
    RequestWithNoAd(Counting(&runs), "VehicleUnlockedGameplay");
    ASSERT_TRUE(mobileAds->IsFullScreenAdOpen()) << "the retry fell back to the mobile-ads video";
    mobileAds->CloseOpenAd(true);
    AdvanceMobileAds(0ms);
    EXPECT_GT(SecondsUntil(&runs, 0), 0.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardedTest, PendingRewardIsGrantedWhenTheNextMobileAdsInterstitialCloses) {
    // The failure has to be queued before StartMobileAds, because the first loads happen there.
    // Queued later, a rewarded video would be loaded and the request would show it.
    mobileAds->QueueLoadResult(platform::MobileAdFormat::Rewarded,
                               platform::AdError{platform::AdErrorCode::NoFill, "No fill"});
    StartMobileAds();
    ASSERT_FALSE(admob->HasRewarded(false));
    ASSERT_TRUE(admob->HasInterstitial(false));
    int runs = 0;
    RequestWithNoAd(Counting(&runs), "MobilePurchaseCar");
    ASSERT_FALSE(mobileAds->IsFullScreenAdOpen());
    EXPECT_EQ(runs, 0);

    // The interstitial request leaves the pending reward alone. Closing that ad is the trigger, so
    // a player who got no video is still paid.
    manager->ShowInterstitial("LevelComplete");
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    ASSERT_TRUE(mobileAds->IsFullScreenAdOpen());
    mobileAds->CloseOpenAd();
    AdvanceMobileAds(0ms);
    EXPECT_GT(SecondsUntil(&runs, 0), 0.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardedTest, PendingRewardWhoseOwnerWentWithTheSceneDoesNothing) {
    int runs = 0;
    RequestWithNoAd(Counting(&runs), "MobilePurchaseBike");
    // The menu object owns the reward and is destroyed with the old scene; the frames after the
    // load let the change take effect before the trigger comes.
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    ASSERT_EQ(GameObject::Find("Menu"), nullptr);
    EXPECT_FALSE(manager->OnRewardComplete.IsSet()) << "an action of a destroyed object counts as not set";
    InvokeRewardFromAnotherThread();
    Frames(20);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(manager->IsInvoking("GrantReward"));
}

TEST_F(RewardedTest, PendingRewardOfASurvivingObjectStillRunsAfterASceneChange) {
    auto* keeper = GameObject::Create("Keeper");
    // Apart from this owner, the steps match the test above, so the differing result comes from
    // the owner's lifetime and not from the scene load.
    engine::DontDestroyOnLoad(keeper);
    int runs = 0;
    RequestWithNoAd(Counting(&runs, keeper));
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    InvokeRewardFromAnotherThread();
    Frames(20);
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardedTest, ButtonAsksForItsPlacementAndItsListenersGetTheReward) {
    auto* button = GameObject::Create("RewardButton")->AddComponent<game::RewardedAdAdapter>();
    // Set before the call, since the request takes the placement from this field.
    button->PlacementName = "ShopCoins";
    int runs = 0;
    button->OnRewardComplete.AddListener([&runs] { ++runs; });
    button->CallRewardedAd();
    AnswerProbes();
    ASSERT_TRUE(SpinnerActive());
    EXPECT_EQ(AnalyticsManager::PlacementName, "ShopCoins");
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    // The button's listeners are reached through the manager's pending reward, so they run after
    // the same trigger and delay as a directly passed action.
    InvokeRewardFromAnotherThread();
    Frames(20);
    EXPECT_EQ(runs, 1);
}

TEST_F(RewardedTest, ButtonRewardPendingAcrossASceneChangeDoesNothing) {
    // The button is an ordinary object of the current scene. Loading another scene destroys it,
    // and the reward it asked for goes with it, so the listener's count stays 0.
    auto* button = GameObject::Create("RewardButton")->AddComponent<game::RewardedAdAdapter>();
    button->PlacementName = "ShopCoins";
    int runs = 0;
    button->OnRewardComplete.AddListener([&runs] { ++runs; });
    button->CallRewardedAd();
    AnswerProbes();
    ASSERT_TRUE(SpinnerActive());
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    InvokeRewardFromAnotherThread();
    Frames(20);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace kit_test

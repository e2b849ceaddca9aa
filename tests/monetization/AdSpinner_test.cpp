// The loading bar before full-screen ads: its fill on game time, its preload and its hand-over.
#include "monetization/AdSpinner.h"

#include <gtest/gtest.h>

#include "AdsManagerFixture.h"

namespace kit_test {
namespace {

using game::AdSpinner;
using AdSpinnerTest = AdsManagerFixture;

// Fraction filled, from 0 to 1, read straight from the bar's image.
float Fill(const AdSpinner* s) { return s->loadingBar->fillAmount; }
bool BgShown(const AdSpinner* s) { return s->bg->activeSelf(); }

// The fill grows by deltaTime / 0.5 per step, so at 1/60 s one step adds 1/30 and thirty steps
// fill it.
TEST_F(AdSpinnerTest, FillsOverHalfASecondOfGameTimeThenHandsOver) {
    StartMediation();
    LoadMediationInterstitial();
    manager->ShowInterstitial("LevelComplete");
    // The first step runs inside the activation with this frame's delta.
    EXPECT_TRUE(BgShown(spinner));
    EXPECT_FLOAT_EQ(Fill(spinner), engine::Time::deltaTime / 0.5f);

    float last = Fill(spinner);
    int frames = 0;
    // The cap of 100 frames ends the loop if no ad ever opens, and the frame count below then
    // fails instead of the test hanging.
    while (!mediation->IsFullScreenAdOpen() && frames < 100) {
        engine.StepFrame();
        ++frames;
        // Sampled only while no ad is open, so last keeps the fill from the frame before the
        // hand-over.
        if (!mediation->IsFullScreenAdOpen()) {
            EXPECT_GE(Fill(spinner), last);
            last = Fill(spinner);
        }
    }
    // 1/60 s frames: 29 more steps reach half a second, the next frame ends the bar.
    EXPECT_EQ(frames, 30);
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_FALSE(BgShown(spinner));
    EXPECT_FALSE(SpinnerActive()) << "the show path closes it";
}

// Neither kind is loaded here. The counts are compared with those taken after StartMediation, so
// loads made by the start-up itself do not matter.
TEST_F(AdSpinnerTest, PreloadsWhatTheMediationNetworkLacks) {
    StartMediation();
    const int interstitialLoads = Calls("LoadInterstitial");
    const int videoLoads = Calls("LoadRewardedVideo");
    manager->ShowInterstitial("LevelComplete");
    EXPECT_EQ(Calls("LoadInterstitial"), interstitialLoads + 1);
    EXPECT_EQ(Calls("LoadRewardedVideo"), videoLoads);
}

TEST_F(AdSpinnerTest, NoPreloadWhenTheAdIsReady) {
    StartMediation();
    LoadMediationVideo();
    const int videoLoads = Calls("LoadRewardedVideo");
    // The type has to be set before the activation, because the first step already runs inside
    // SetActive.
    spinner->adType = AdSpinner::AdType::videoAd;
    spinner->gameObject()->SetActive(true);
    EXPECT_EQ(Calls("LoadRewardedVideo"), videoLoads);
}

TEST_F(AdSpinnerTest, ARequestWhileFillingOnlyRewritesTheTypeItHandsOverBy) {
    StartMediation();
    LoadMediationInterstitial();
    LoadMediationVideo();
    manager->ShowInterstitial("LevelComplete");
    // With the activation's step this makes 11 of 30 steps, so the bar is at about 0.37 when the
    // type changes.
    Frames(10);
    const float fill = Fill(spinner);
    spinner->adType = AdSpinner::AdType::videoAd;  // what a rewarded request does to an active spinner
    spinner->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(Fill(spinner), fill) << "activating an active object restarts nothing";
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    EXPECT_TRUE(mediation->IsFullScreenAdOpen());
    // An open ad does not tell its kind; the interstitial still being ready does.
    EXPECT_TRUE(mediation->IsInterstitialReady()) << "the video was shown, the interstitial stays";
}

TEST_F(AdSpinnerTest, TimeScaleZeroHoldsTheBarAndTheRetry) {
    manager->ShowInterstitial("LevelComplete");
    Frames(10);
    const float fill = Fill(spinner);
    engine::Time::timeScale = 0.0f;
    // 600 frames are 10 s of frame time, longer than the fill and the retry together, so a wait on
    // real time would show up here.
    Frames(600);
    EXPECT_FLOAT_EQ(Fill(spinner), fill);
    EXPECT_TRUE(SpinnerActive());
    engine::Time::timeScale = 1.0f;
    Frames(30);  // the bar fills, the retry begins
    EXPECT_TRUE(SpinnerActive());
    engine::Time::timeScale = 0.0f;
    Frames(600);
    EXPECT_TRUE(SpinnerActive()) << "the 3-second retry waits on game time";
    engine::Time::timeScale = 1.0f;
    EXPECT_GT(FramesUntilSpinnerCloses(), 0);
}

TEST_F(AdSpinnerTest, DeactivatedWhileFillingItNeverHandsOver) {
    StartMediation();
    LoadMediationInterstitial();
    manager->ShowInterstitial("LevelComplete");
    Frames(5);
    spinner->gameObject()->SetActive(false);
    EXPECT_TRUE(spinner->fillRoutine.done());
    // Two seconds, four times what a full bar needs.
    Frames(120);
    EXPECT_FALSE(mediation->IsFullScreenAdOpen());
}

}  // namespace
}  // namespace kit_test

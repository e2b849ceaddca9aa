/*
 * Drives the simulated mediation SDK through loading, showing and closing its ad formats and
 * compares the events it raises, as lines of text, with an exact list. Settings puts the SDK's
 * worker on a manual clock with fixed latencies, so a test moves time with Advance and uses
 * WaitIdle to let posted work finish without moving it. Record turns the callbacks into lines in
 * an EventRecorder. Start must normally come first, because loads made before initialisation fail.
 */
#include "services/mediation/SimulatedMediationSdk.h"

#include <gtest/gtest.h>

#include "platform/services/mobileads/EventRecorder.h"

namespace {

using namespace std::chrono_literals;
using platform::MediationAdFormat;
using platform::MediationAdState;
using platform::MediationBannerAnchor;
using platform::MediationCallbacks;
using platform::ScreenRect;
using platform::SimulatedMediationSdk;
using testsupport::EventRecorder;

platform::MediationSettings Settings() {
    platform::MediationSettings s;
    s.seed = 3;
    // With a manual clock the latencies pass only when a test calls Advance, so results do not
    // depend on the machine's speed.
    s.time = platform::SdkWorker::TimeMode::Manual;
    s.initLatency = platform::LatencyRange::Fixed(100ms);
    s.loadLatency = platform::LatencyRange::Fixed(200ms);
    // Every format gets the same figures. The 0.004 comes back as 4.000000 in the ready events, a
    // thousand times as much, because eCPM is counted per thousand impressions.
    s.banner = s.interstitial = s.rewardedVideo = s.offerWall = {1.0, 0.004, 0.004};
    s.fullScreenOpenFor = 3000ms;
    // A single network makes the name in the ready events predictable.
    s.networks = {"NetA"};
    return s;
}

platform::MediationConfig Config() {
    platform::MediationConfig c;
    c.applicationIdAndroid = "app";
    c.bannerIdAndroid = "banner-zone";
    c.interstitialIdAndroid = "inter-zone";
    c.rewardedVideoIdAndroid = "video-zone";
    c.offerWallIdAndroid = "wall-zone";
    // Consent is given by default, so the consent event stays out of the other tests' lists.
    c.userConsent = "1";
    return c;
}

// Every event as a line of text, in arrival order.
MediationCallbacks Record(EventRecorder& r) {
    MediationCallbacks cb;
    // The name is captured by value because the callback outlives this call. The recorder is held
    // by reference and so has to outlive the callbacks.
    auto ready = [&r](std::string name) {
        return [&r, name](const std::string& network, double ecpm) {
            // std::to_string writes a double with six decimals, hence "4.000000" in the expected
            // lines.
            r.Add(name + " " + network + " " + std::to_string(ecpm));
        };
    };
    auto plain = [&r](std::string name) { return [&r, name] { r.Add(name); }; };
    auto status = [&r](std::string name) {
        return [&r, name](int s) { r.Add(name + " " + std::to_string(s)); };
    };
    auto impression = [&r](std::string name) {
        return [&r, name](const platform::MediationAdRecord& ad) {
            r.Add(name + " " + ad.zoneId + " " + ad.currency);
        };
    };
    cb.onBannerReady = ready("bannerReady");
    cb.onBannerFail = [&r](const std::string& e) { r.Add("bannerFail " + e); };
    cb.onBannerImpression = impression("bannerImpression");
    cb.onInterstitialReady = ready("interReady");
    cb.onInterstitialFail = [&r](const std::string& e) { r.Add("interFail " + e); };
    cb.onInterstitialShow = plain("interShow");
    cb.onInterstitialFailToShow = plain("interFailToShow");
    cb.onInterstitialDismiss = plain("interDismiss");
    cb.onInterstitialImpression = impression("interImpression");
    cb.onInterstitialStatusChange = status("interStatus");
    cb.onVideoReady = ready("videoReady");
    cb.onVideoFail = [&r](const std::string& e) { r.Add("videoFail " + e); };
    cb.onVideoShow = plain("videoShow");
    cb.onVideoFailToShow = plain("videoFailToShow");
    cb.onVideoComplete = plain("videoComplete");
    cb.onVideoDismiss = plain("videoDismiss");
    cb.onVideoStatusChange = status("videoStatus");
    cb.onVideoImpression = impression("videoImpression");
    cb.onVirtualCurrencyDidSpend = [&r](const std::string&, const std::string& currency, double amount) {
        r.Add("spent " + currency + " " + std::to_string(static_cast<int>(amount)));
    };
    cb.onPrivacyConsentRequired = [&r](const std::string& s) { r.Add("consentRequired " + s); };
    return cb;
}

class MediationTest : public ::testing::Test {
protected:
    void Start(platform::MediationSettings s = Settings(), platform::MediationConfig c = Config()) {
        sdk = std::make_unique<SimulatedMediationSdk>(std::move(s));
        // Set before Start so that an event raised during initialisation, such as the consent
        // request, is recorded too.
        sdk->SetCallbacks(Record(events));
        sdk->Start(c);
        // Exactly the initialisation latency, so the SDK is ready when this returns and no load
        // time has been used up.
        sdk->Worker().Advance(100ms);
    }
    void TearDown() override {
        // Stops the worker thread before the fixture's members go. The check is needed because a
        // test may fail before it has created the SDK.
        if (sdk) sdk->Worker().Stop();
    }
    EventRecorder events;  // outlives the SDK, whose thread writes to it
    std::unique_ptr<SimulatedMediationSdk> sdk;
};

TEST_F(MediationTest, StartsOnceAndReportsItselfInitialisedAfterItsLatency) {
    sdk = std::make_unique<SimulatedMediationSdk>(Settings());
    EXPECT_FALSE(sdk->IsStarted());
    sdk->Start(Config());
    EXPECT_TRUE(sdk->IsStarted());
    EXPECT_FALSE(sdk->IsInitialized());
    auto other = Config();
    other.userConsent = "0";
    // A second Start with other consent must change nothing; the check below still finds "1".
    sdk->Start(other);
    sdk->Worker().Advance(100ms);
    EXPECT_TRUE(sdk->IsInitialized());
    ASSERT_TRUE(sdk->Config());
    EXPECT_EQ(sdk->Config()->userConsent, "1") << "the first configuration stays";

    SimulatedMediationSdk noApp(Settings());
    auto c = Config();
    c.applicationIdAndroid.clear();
    noApp.Start(c);
    // Ten times the initialisation latency, so a missing application id means no initialisation at
    // all, not a late one.
    noApp.Worker().Advance(1000ms);
    EXPECT_FALSE(noApp.IsInitialized());
}

TEST_F(MediationTest, AnInterstitialLoadsShowsAndIsDismissedWithItsEventsOnTheSdkThread) {
    Start();
    sdk->LoadInterstitial();
    // Lets the posted load begin without moving the clock, which makes the loading state visible
    // before the 200 ms have passed.
    sdk->Worker().WaitIdle();
    EXPECT_TRUE(sdk->IsInterstitialLoading());
    sdk->Worker().Advance(200ms);
    EXPECT_TRUE(sdk->IsInterstitialReady());
    sdk->ShowInterstitial();
    sdk->Worker().Advance(3000ms);
    // Status 1 comes with the start of loading and 2 once the ad is ready, just after the ready
    // event. Showing and dismissing raise their own events but no status line.
    EXPECT_EQ(events.Names(),
              (std::vector<std::string>{"interStatus 1", "interReady NetA 4.000000", "interStatus 2",
                                        "interShow", "interImpression inter-zone USD", "interDismiss"}));
    EXPECT_TRUE(events.AllOn(sdk->Worker().ThreadId()));
    EXPECT_EQ(sdk->State(MediationAdFormat::Interstitial), MediationAdState::Idle);
}

TEST_F(MediationTest, ALoadWhileOneIsLoadingReadyOrShowingIsIgnored) {
    Start();
    sdk->LoadInterstitial();
    sdk->LoadInterstitial();
    sdk->Worker().Advance(200ms);
    sdk->LoadInterstitial();
    sdk->ShowInterstitial();
    sdk->LoadInterstitial();
    // Of the four loads so far only the first counted: the others came while an ad was loading,
    // ready or showing. After the dismissal a load counts again, giving 2.
    EXPECT_EQ(sdk->LoadCount(MediationAdFormat::Interstitial), 1);
    sdk->Worker().Advance(3000ms);
    sdk->LoadInterstitial();
    EXPECT_EQ(sdk->LoadCount(MediationAdFormat::Interstitial), 2);
}

TEST_F(MediationTest, FailuresComeAsFailEventsAndAFailedStateFromWhichALoadStartsAgain) {
    auto s = Settings();
    // No load can be filled at this rate, so the failure does not depend on the seed.
    s.interstitial.fillRate = 0;
    Start(s);
    sdk->LoadInterstitial();
    sdk->Worker().Advance(200ms);
    EXPECT_EQ(events.Names(),
              (std::vector<std::string>{"interStatus 1", "interFail No fill", "interStatus 4"}));
    sdk->ShowInterstitial();
    sdk->Worker().WaitIdle();
    EXPECT_EQ(events.Names().back(), "interFailToShow");
    // An empty error scripts a success for the next load, which beats the fill rate of 0.
    sdk->QueueLoadResult(MediationAdFormat::Interstitial, std::nullopt);
    sdk->LoadInterstitial();
    sdk->Worker().Advance(200ms);
    EXPECT_TRUE(sdk->IsInterstitialReady()) << "a scripted answer comes before the fill rate";
}

TEST_F(MediationTest, BeforeInitialisationEveryLoadFailsAtOnce) {
    sdk = std::make_unique<SimulatedMediationSdk>(Settings());
    sdk->SetCallbacks(Record(events));
    sdk->LoadRewardedVideo();
    sdk->LoadBanner(MediationBannerAnchor::Bottom, true);
    // The clock never moves here, so the failures cannot have waited for the load latency.
    sdk->Worker().WaitIdle();
    // The video passes through status 1 and 4 even on an instant failure. The banner has no status
    // callback, so it adds one line only.
    EXPECT_EQ(events.Names(),
              (std::vector<std::string>{"videoStatus 1", "videoFail The SDK is not initialized",
                                        "videoStatus 4", "bannerFail The SDK is not initialized"}));
}

TEST_F(MediationTest, ARewardedVideoCompletesOnlyWhenWatchedToTheEnd) {
    Start();
    struct Case {
        bool closeEarly;
        std::vector<std::string> tail;
    } cases[] = {
        {false, {"videoComplete", "videoDismiss"}},
        {true, {"videoDismiss"}},
    };
    for (const auto& c : cases) {
        sdk->LoadRewardedVideo();
        sdk->Worker().Advance(200ms);
        sdk->ShowRewardedVideo();
        sdk->Worker().WaitIdle();
        EXPECT_TRUE(sdk->IsFullScreenAdOpen());
        // Drops the load and show events, leaving those that belong to the closing.
        events.Clear();
        if (c.closeEarly) {
            EXPECT_TRUE(sdk->CloseOpenAd(false));
            sdk->Worker().WaitIdle();
        }
        // Also run after an early close, to show that the end planned for 3000 ms does not raise a
        // second dismissal or a late completion.
        sdk->Worker().Advance(3000ms);
        EXPECT_EQ(events.Names(), c.tail);
        EXPECT_FALSE(sdk->IsFullScreenAdOpen());
    }
}

TEST_F(MediationTest, TheLatestBannerLoadWinsAndItsImpressionComesOnceWhenVisible) {
    Start();
    sdk->LoadBanner(MediationBannerAnchor::Bottom, true);
    sdk->LoadBanner(20, 20, true);
    sdk->Worker().Advance(200ms);
    // Two loads but one ready event: the second replaced the first, and the rectangle below has
    // the second one's position.
    EXPECT_EQ(events.Names(),
              (std::vector<std::string>{"bannerReady NetA 4.000000", "bannerImpression banner-zone USD"}));
    EXPECT_EQ(sdk->BannerRect(), (ScreenRect{20, 20, 320, 50}));
    // Hiding and showing the same banner must not count as a new impression, so the list stays at
    // two.
    sdk->HideBanner();
    EXPECT_TRUE(sdk->BannerRect().Empty());
    sdk->ShowBanner();
    sdk->Worker().WaitIdle();
    EXPECT_EQ(events.Names().size(), 2u) << "one impression per loaded banner";

    events.Clear();
    sdk->LoadBanner(MediationBannerAnchor::Top, false);
    sdk->Worker().Advance(200ms);
    EXPECT_EQ(events.Names().size(), 1u) << "loaded hidden: no impression yet";
    EXPECT_FALSE(sdk->IsBannerVisible());
    sdk->ShowBanner();
    sdk->Worker().WaitIdle();
    // The delayed impression arrives with the first showing, bringing the count from one to two.
    EXPECT_EQ(events.Names().size(), 2u);
    EXPECT_EQ(sdk->BannerRect(), (ScreenRect{36, 0, 320, 50}));
    sdk->DestroyBanner();
    EXPECT_TRUE(sdk->BannerRect().Empty());
}

TEST_F(MediationTest, OfferWallEarningsAreSpentAsVirtualCurrency) {
    Start();
    sdk->SpendVirtualCurrency();
    sdk->LoadOfferWall();
    sdk->Worker().Advance(200ms);
    ASSERT_TRUE(sdk->IsOfferWallReady());
    sdk->ShowOfferWall();
    // Showing uses up the loaded wall at once, before the worker has been waited for.
    EXPECT_FALSE(sdk->IsOfferWallReady());
    sdk->SpendVirtualCurrency();
    sdk->Worker().WaitIdle();
    // The first spend came before anything was earned and raised no event. Showing the wall earned
    // 10, which the second spend then reported.
    EXPECT_EQ(events.Names(), std::vector<std::string>{"spent Coins 10"}) << "nothing earned: nothing spent";
}

TEST_F(MediationTest, CallsTestSuiteAndLifecycleAreRecordedInOrder) {
    Start();
    sdk->OnPause();
    sdk->OnStop();
    sdk->OnStart();
    sdk->OnResume();
    sdk->StartTestSuite({"a", "b"});
    sdk->OnDestroy();
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"Start", "OnPause", "OnStop", "OnStart", "OnResume",
                                                      "StartTestSuite", "OnDestroy"}));
    EXPECT_EQ(sdk->TestSuiteZones(), (std::vector<std::string>{"a", "b"}));
    sdk->LoadInterstitial();
    // Far beyond the 200 ms load latency, so a load still alive would have reported by now. The
    // list also covers the earlier calls: pausing, resuming and the test suite raised no events
    // either.
    sdk->Worker().Advance(1000ms);
    EXPECT_TRUE(events.Names().empty()) << "a destroyed SDK raises nothing";
}

TEST_F(MediationTest, AGdprSubjectWithoutConsentIsAskedForIt) {
    auto c = Config();
    c.subjectToGDPR = "1";
    // Needs both settings: the subject falls under GDPR and no consent value is present. Start
    // then raises the request during initialisation.
    c.userConsent.clear();
    Start(Settings(), c);
    EXPECT_EQ(events.Names(), std::vector<std::string>{"consentRequired Required"});
}

}  // namespace

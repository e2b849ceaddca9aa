// The mediation adapter against the SDK stand-in on its own thread (stepped time: every SDK event
// runs inside an Advance and reaches the adapter in the next frame's dispatcher drain).
#include "monetization/AMRDemoScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "RecordingAppAnalytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdsManager.h"
#include "monetization/ThreadDispatcher.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAppAnalytics.h"
#include "services/mediation/SimulatedMediationSdk.h"

namespace {

using namespace std::chrono_literals;
using game::AdsManager;
using game::AMRDemoScript;
using platform::MediationAdFormat;
using platform::MediationAdState;

class MediationAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MediationSettings s;
        s.time = platform::SdkWorker::TimeMode::Stepped;
        // Fixed latencies put each answer at an exact step: initialisation 100 ms after the start
        // and a load 200 ms after its request. A test can therefore stop just before or just after
        // either one.
        s.initLatency = platform::LatencyRange::Fixed(100ms);
        s.loadLatency = platform::LatencyRange::Fixed(200ms);
        // The 0.004 comes back in two forms: the analytics record carries it as the revenue of one
        // impression, and the ready log lines show it as an ecpm of 4, which is 0.004 times 1000.
        s.banner = s.interstitial = s.rewardedVideo = s.offerWall = {1.0, 0.004, 0.004};
        s.networks = {"NetA"};
        s.fullScreenOpenFor = 3000ms;
        // Runs before the SDK is constructed because the settings are handed to its constructor;
        // an override can still change the values set above.
        Configure(s);
        sdk = std::make_shared<platform::SimulatedMediationSdk>(s);
        revenue = std::make_shared<kit_test::RecordingAppAnalytics>();
        platform::ServiceRegistry::Provide<platform::IMediationSdk>(sdk);
        platform::ServiceRegistry::Provide<platform::IAppAnalytics>(revenue);
        // The tests read much of the adapter's behaviour from its log lines, so the stored log
        // switch is turned on and the capture started before the components exist.
        engine::PlayerPrefs::SetInt("UseLogs", 1);
        engine::Debug::StartCapture();

        auto* root = engine::GameObject::Create("AdsManager");
        manager = root->AddComponent<AdsManager>();
        auto* go = engine::GameObject::Create("Admost");
        admost = go->AddComponent<AMRDemoScript>();
        admost->set_enabled(false);  // the start-up sequence enables it
        // Android and iOS ids differ for each format, so an id copied into the wrong field of the
        // configuration makes a comparison fail.
        admost->ApplicationIdAndroid = "app-android";
        admost->ApplicationIdIOS = "app-ios";
        admost->BannerIdAndroid = "banner-zone";
        admost->BannerIdIOS = "banner-zone-ios";
        admost->InterstitialIdAndroid = "inter-zone";
        admost->InterstitialIdIOS = "inter-zone-ios";
        admost->RewardedVideoIdAndroid = "video-zone";
        admost->RewardedVideoIdIOS = "video-zone-ios";
        admost->OfferWallIdAndroid = "wall-zone";
        admost->OfferWallIdIOS = "wall-zone-ios";
        manager->Admost.reset(admost);
        // One frame starts the manager, and with it the dispatcher that carries SDK events to the
        // main thread. The adapter is disabled by now, so the SDK stays unstarted until a test
        // enables it.
        engine.StepFrame();
        ASSERT_TRUE(game::ThreadDispatcher::isInitialized());
    }
    void TearDown() override {
        // The worker stops first, so that no SDK event runs while the services and then the engine
        // are taken down.
        sdk->Worker().Stop();
        platform::ServiceRegistry::Reset();
        engine::Debug::StopCapture();
    }
    virtual void Configure(platform::MediationSettings&) {}

    // Moves the SDK clock by the given time and drains the events in a frame, then does three more
    // rounds without moving the clock. The extra rounds carry follow-up work, such as the
    // ShowBanner call a ready handler makes and the impression that results. As they add no time,
    // a load of 200 ms started by a handler is still in flight when this returns.
    void Pump(std::chrono::milliseconds by = 0ms) {
        sdk->Worker().Advance(by);
        engine.StepFrame();
        for (int i = 0; i < 3; ++i) {
            sdk->Worker().Advance(0ms);
            engine.StepFrame();
        }
    }
    // Leaves the SDK initialised with nothing loaded. The assertion at the end only leaves this
    // helper when it fails; the calling test goes on.
    void StartAdapter() {
        admost->set_enabled(true);
        engine.StepFrame();  // Start starts the SDK
        Pump(100ms);
        ASSERT_TRUE(sdk->IsInitialized());
    }
    bool Logged(const std::string& text) const {
        return engine::Debug::Contains(std::string("<AMR> ") + text);
    }
    // Compares whole messages, prefix included, so a longer line that merely begins with the text
    // is not counted. Tests use it where the number of calls matters and not just that one was
    // made.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& l : engine::Debug::Captured()) n += l.message == std::string("<AMR> ") + text;
        return n;
    }
    std::vector<std::string> SdkCalls() const { return sdk->Calls(); }

    // Declared first and so destroyed last, after the SDK and analytics members. The manager and
    // admost pointers below are borrowed: the components belong to their game objects in this
    // engine.
    engine::Engine engine;
    std::shared_ptr<platform::SimulatedMediationSdk> sdk;
    std::shared_ptr<kit_test::RecordingAppAnalytics> revenue;
    AdsManager* manager = nullptr;
    AMRDemoScript* admost = nullptr;
};

// Start builds the configuration from the inspector ids, the two stored consent values and the
// manager's family flag. Each case switches on a different one of the three, so a swapped pair of
// fields cannot pass.
TEST_F(MediationAdapterTest, TheConfigurationCarriesTheIdsAndTheGatheredConsent) {
    struct Case {
        int personalized, eurArea;
        bool family;
        const char *consent, *gdpr, *child;
    } cases[] = {
        {1, 0, false, "1", "0", "0"},
        {0, 1, false, "0", "1", "0"},
        {0, 0, true, "0", "0", "1"},
    };
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetInt("UMP_isPersonalized", c.personalized);
        engine::PlayerPrefs::SetInt("UMP_isEurArea", c.eurArea);
        manager->IsForFamily = c.family;
        admost->Start();  // as the start-up's enabling would, once per case
        SCOPED_TRACE(c.consent + std::string(c.gdpr) + c.child);
        EXPECT_EQ(admost->config.userConsent, c.consent);
        EXPECT_EQ(admost->config.subjectToGDPR, c.gdpr);
        EXPECT_EQ(admost->config.isUserChild, c.child);
        EXPECT_EQ(admost->config.subjectToCCPA, "");
        EXPECT_EQ(admost->config.canRequestAds, "");
    }
    const auto& cfg = admost->config;
    EXPECT_EQ(cfg.applicationIdAndroid, "app-android");
    EXPECT_EQ(cfg.applicationIdIOS, "app-ios");
    EXPECT_EQ(cfg.bannerIdIOS, "banner-zone-ios");
    EXPECT_EQ(cfg.interstitialIdAndroid, "inter-zone");
    EXPECT_EQ(cfg.rewardedVideoIdIOS, "video-zone-ios");
    EXPECT_EQ(cfg.offerWallIdAndroid, "wall-zone");
    EXPECT_EQ(cfg.offerWallIdIOS, "wall-zone-ios");
    // After the loop the adapter's own configuration holds the third case, with userConsent "0",
    // while the SDK still holds the first case's "1". Calling Start again rebuilds the one without
    // replacing the other.
    ASSERT_TRUE(sdk->Config());
    EXPECT_EQ(sdk->Config()->userConsent, "1") << "the SDK keeps the configuration it was first started with";
}

// The adapter is never enabled here, and its methods are called directly. Each has to check the
// SDK state itself, because callers may come before the start-up sequence has finished.
TEST_F(MediationAdapterTest, EveryCallIsSkippedWhileTheSdkIsNotStarted) {
    admost->LoadBanner();
    admost->HideBanner();
    admost->DestroyBanner();
    admost->LoadInterstitial();
    admost->LoadRewardedVideo();
    admost->ShowInterstitial();
    admost->ShowRewardedVideo();
    admost->LoadOfferWall();
    admost->ShowOfferWall();
    admost->SpendVirtualCurrency();
    admost->StartTestSuite();
    admost->OnApplicationPause(true);
    admost->OnApplicationPause(false);
    admost->OnApplicationQuit();
    // Ten times the initialisation latency passes, so a call that had been deferred instead of
    // skipped would show up in the SDK's list.
    Pump(1000ms);
    EXPECT_TRUE(SdkCalls().empty());
    EXPECT_FALSE(sdk->IsStarted());
    // The calls still say what they were asked to do.
    for (const char* line : {"Hide Banner", "Destroy Banner", "Load Interstitial", "Load RewardedVideo",
                             "Show Interstitial", "Show RewardedVideo", "Load OfferWall", "Show OfferWall",
                             "Spend Virtual Currency", "Start Test Suite"})
        EXPECT_TRUE(Logged(line)) << line;
}

// The pause made between start and initialisation is dropped and not replayed later: after the 100
// ms the list still continues straight from "Start" with the calls made afterwards.
TEST_F(MediationAdapterTest, LifecycleReachesTheSdkOnlyOnceItIsInitialisedAndQuitDestroysIt) {
    admost->set_enabled(true);
    engine.StepFrame();  // started, not yet initialised
    admost->OnApplicationPause(true);
    EXPECT_EQ(SdkCalls(), std::vector<std::string>{"Start"});
    Pump(100ms);
    admost->OnApplicationPause(true);
    admost->OnApplicationPause(false);
    admost->OnApplicationQuit();
    // One pause becomes two SDK calls, OnPause then OnStop, and the resume mirrors them as OnStart
    // then OnResume. Quitting adds a single OnDestroy at the end.
    EXPECT_EQ(SdkCalls(),
              (std::vector<std::string>{"Start", "OnPause", "OnStop", "OnStart", "OnResume", "OnDestroy"}));
}

// A failed load reaches the adapter twice, as a failure event and as a change to the failed
// status, and both schedule a reload. The test shows that the pair still costs only one extra SDK
// load.
TEST_F(MediationAdapterTest, ALoadFailureReloadsTwoSecondsLaterWithoutPilingUpLoads) {
    // The queued result is used up by one interstitial load; the reload after it gets the normal
    // fill.
    sdk->QueueLoadResult(MediationAdFormat::Interstitial, std::string("No fill"));
    StartAdapter();
    admost->LoadInterstitial();
    Pump();  // the loading status arrives while the load is in flight: no reload
    Pump(200ms);
    EXPECT_TRUE(Logged("OnInterstitialFail: No fill"));
    EXPECT_TRUE(Logged("OnInterstitialStatusChange: 4"));
    EXPECT_EQ(sdk->LoadCount(MediationAdFormat::Interstitial), 1);
    // 1.9 seconds stops just short of the two-second delay, and the next 0.2 seconds pass it at
    // about 2.1. Running the engine does not move the SDK's stepped clock, so the first reload is
    // still in flight when the second scheduled call runs and is skipped.
    engine.RunSeconds(1.9f);
    EXPECT_EQ(sdk->LoadCount(MediationAdFormat::Interstitial), 1);
    engine.RunSeconds(0.2f);
    // The failure and the failed status each scheduled a load; the second finds one in flight.
    EXPECT_EQ(LogCount("Load Interstitial"), 3);
    // Three load calls were logged, one by the test and two by the timers, yet the SDK saw only
    // two: the failed load and one reload.
    EXPECT_EQ(sdk->LoadCount(MediationAdFormat::Interstitial), 2);
    Pump(200ms);
    EXPECT_TRUE(sdk->IsInterstitialReady());
    EXPECT_TRUE(Logged("OnInterstitialReady: NetA with ecpm: 4"));
}

// The handler needs both facts: the state the event carries and whether a load is in flight by the
// time it runs. The loading cases pass Idle, which alone would cause a reload, and expect none.
TEST_F(MediationAdapterTest, AStatusChangeReloadsOnlyWhenNothingIsReadyOrLoading) {
    StartAdapter();
    // Within each format the loading case has to come last. Its load is never answered, since the
    // loop moves the clock by zero, and it would suppress the reload that an earlier case expects.
    struct Case {
        const char* name;
        MediationAdFormat format;
        MediationAdState state;
        std::function<void()> prepare;
        bool reloads;
    } cases[] = {
        {"interstitial ready", MediationAdFormat::Interstitial, MediationAdState::Ready, [&] {}, false},
        {"interstitial idle", MediationAdFormat::Interstitial, MediationAdState::Idle, [&] {}, true},
        {"interstitial loading", MediationAdFormat::Interstitial, MediationAdState::Idle,
         [&] { sdk->LoadInterstitial(); }, false},
        {"video ready", MediationAdFormat::RewardedVideo, MediationAdState::Ready, [&] {}, false},
        {"video failed", MediationAdFormat::RewardedVideo, MediationAdState::Failed, [&] {}, true},
        {"video loading", MediationAdFormat::RewardedVideo, MediationAdState::Idle,
         [&] { sdk->LoadRewardedVideo(); }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the reload left pending by the case before; otherwise IsInvoking would report that
        // one.
        admost->CancelInvoke();
        const char* method =
            c.format == MediationAdFormat::Interstitial ? "LoadInterstitial" : "LoadRewardedVideo";
        // Raising only queues the event on the SDK's worker. It runs in the Advance below and
        // reaches the handler in the frame after that, which leaves room for prepare to start a
        // load in between.
        sdk->RaiseStatusChange(c.format, c.state);
        c.prepare();  // a load started after the status change is in flight when the handler runs
        sdk->Worker().Advance(0ms);
        engine.StepFrame();
        // The reload is due two seconds later, so it is checked as a pending call and never runs
        // here.
        EXPECT_EQ(admost->IsInvoking(method), c.reloads);
    }
}

// A video watched to the end produces a complete and a dismiss event. The reward must not be
// granted for both, and only one reload may follow.
TEST_F(MediationAdapterTest, ACompletedThenDismissedVideoGrantsOneRewardAndSchedulesOneReload) {
    StartAdapter();
    int granted = 0;
    manager->OnRewardComplete = AdsManager::RewardAction::Unowned([&] { ++granted; });
    admost->LoadRewardedVideo();
    Pump(200ms);
    admost->ShowRewardedVideo();
    Pump(3000ms);
    EXPECT_TRUE(Logged("OnVideoComplete"));
    EXPECT_TRUE(Logged("OnVideoDismiss"));
    // Gives the grant time to arrive while staying well short of the two-second reload, so the
    // count taken below does not include that reload yet.
    engine.RunSeconds(0.2f);
    EXPECT_EQ(granted, 1);
    int loadsBefore = LogCount("Load RewardedVideo");
    // Together with the 0.2 seconds above this makes 2.2 seconds since the dismissal, enough for
    // one scheduled reload to run.
    engine.RunSeconds(2.0f);
    EXPECT_EQ(LogCount("Load RewardedVideo"), loadsBefore + 1);
    EXPECT_EQ(sdk->LoadCount(MediationAdFormat::RewardedVideo), 2);
}

// The second pair of load calls finds ads ready and must not reach the SDK, so each load appears
// once in its call list.
TEST_F(MediationAdapterTest, LoadingIsSkippedWhenTheSdkAlreadyHasOneReady) {
    StartAdapter();
    admost->LoadInterstitial();
    admost->LoadRewardedVideo();
    Pump(200ms);
    admost->LoadInterstitial();
    admost->LoadRewardedVideo();
    auto calls = SdkCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadInterstitial"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadRewardedVideo"), 1);
    admost->ShowInterstitial();
    // The show goes to the SDK within the call, so the state changes without any frame or clock
    // step.
    EXPECT_EQ(sdk->State(MediationAdFormat::Interstitial), MediationAdState::Showing);
}

TEST_F(MediationAdapterTest, BannerReadyShowsTheBannerAndTellsTheManagerFailureToo) {
    StartAdapter();
    int loaded = 0, failed = 0;
    admost->LoadBanner();
    auto calls = SdkCalls();
    // One LoadBanner on the adapter makes two SDK calls, first anchored at the bottom and then at
    // position 20,20. Only the last two entries are compared because the start call comes before
    // them.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"LoadBanner:Bottom:autoShow", "LoadBanner:20,20:autoShow"}));
    // No handlers on the manager: the banner is still shown.
    Pump(200ms);
    EXPECT_EQ(SdkCalls().back(), "ShowBanner");
    EXPECT_TRUE(sdk->IsBannerVisible());
    EXPECT_TRUE(Logged("OnBannerReady: NetA with ecpm: 4"));
    EXPECT_TRUE(Logged("OnBannerImpression"));

    // The handlers are attached after the first banner is up, so the counters cover only the two
    // loads that follow.
    manager->OnADMOSTBannerLoaded = [&] { ++loaded; };
    manager->OnADMOSTBannerFailed = [&] { ++failed; };
    admost->LoadBanner();
    Pump(200ms);
    sdk->QueueLoadResult(MediationAdFormat::Banner, std::string("No fill"));
    // Loads through the SDK directly so that the queued failure meets a single load; the adapter's
    // own LoadBanner would issue two.
    sdk->LoadBanner(platform::MediationBannerAnchor::Bottom, true);
    Pump(200ms);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Logged("OnBannerFail: No fill"));
}

// The banner needs no show call here because its ready event already shows it. The two full-screen
// ads are shown one after the other, each with the 3000 ms it stays open, which fixes the order of
// the reports.
TEST_F(MediationAdapterTest, ImpressionsAreReportedAsRevenueWithTheirFormat) {
    StartAdapter();
    admost->LoadBanner();
    admost->LoadInterstitial();
    admost->LoadRewardedVideo();
    Pump(200ms);
    admost->ShowInterstitial();
    Pump(3000ms);
    admost->ShowRewardedVideo();
    Pump(3000ms);
    std::lock_guard lock(revenue->mutex);
    using T = platform::AppAnalyticsAdType;
    std::vector<std::pair<T, std::string>> got;
    for (auto& r : revenue->revenues) {
        got.push_back({*r.adType, *r.adUnitId});
        EXPECT_DOUBLE_EQ(r.revenue, 0.004);
        EXPECT_EQ(r.adNetwork, "NetA");
    }
    // The reported unit is the zone id joined to the network that filled it, so "inter-zone"
    // filled by "NetA" becomes "inter-zone-NetA".
    EXPECT_EQ(got, (std::vector<std::pair<T, std::string>>{{T::Banner, "banner-zone-NetA"},
                                                           {T::Interstitial, "inter-zone-NetA"},
                                                           {T::Rewarded, "video-zone-NetA"}}));
    EXPECT_TRUE(Logged("OnInterstitialImpression"));
    EXPECT_TRUE(Logged("OnVideoImpression"));
    EXPECT_TRUE(Logged("OnInterstitialShow"));
    EXPECT_TRUE(Logged("OnInterstitialDismiss"));
}

TEST_F(MediationAdapterTest, TheTestSuiteGetsTheAndroidZonesAndOtherEventsAreLogged) {
    StartAdapter();
    admost->StartTestSuite();
    // The offer wall zone is not among the zones handed over, although the adapter has one
    // configured.
    EXPECT_EQ(sdk->TestSuiteZones(), (std::vector<std::string>{"banner-zone", "inter-zone", "video-zone"}));
    admost->LoadOfferWall();
    Pump(200ms);
    admost->ShowOfferWall();
    admost->SpendVirtualCurrency();
    // Calls the adapter's callbacks directly for events that nothing else in this test sets off.
    // Each click names a different network, so a handler wired to the wrong format would log the
    // wrong name.
    sdk->Raise([](const platform::MediationCallbacks& cb) {
        cb.onBannerClick("NetA");
        cb.onInterstitialClick("NetB");
        cb.onVideoClick("NetC");
        cb.onPrivacyConsentRequired("Required");
    });
    Pump();
    EXPECT_TRUE(Logged("OnVirtualCurrencyDidSpend: NetA currency: Coins amount: 10"));
    EXPECT_TRUE(Logged("OnBannerClick: NetA"));
    EXPECT_TRUE(Logged("OnInterstitialClick: NetB"));
    EXPECT_TRUE(Logged("OnVideoClick: NetC"));
    EXPECT_TRUE(Logged("privacyConsentRequired: Required"));
}

// The load is in flight when the game object goes, so its answer arrives for a component that no
// longer exists.
TEST_F(MediationAdapterTest, EventsAfterTheComponentIsGoneDoNothing) {
    StartAdapter();
    admost->LoadInterstitial();
    // The destruction takes effect by the following frame. From there on admost must not be used,
    // which is why the rest of the test looks only at the SDK.
    engine::Destroy(admost->gameObject());
    engine.StepFrame();
    sdk->QueueLoadResult(MediationAdFormat::Interstitial, std::string("No fill"));
    Pump(200ms);
    // Three seconds outlast the two-second reload delay, so a reload scheduled by a late event
    // would have raised the load count to 2.
    engine.RunSeconds(3.0f);
    EXPECT_EQ(sdk->LoadCount(MediationAdFormat::Interstitial), 1);
}

}  // namespace

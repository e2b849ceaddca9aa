/*
 * Checks the simulated ads SDK as a whole: initialisation, loading and showing full-screen ads,
 * the reasons a show is refused, repeatable fill, and the record of requests. Time is Manual, so
 * due work runs after WaitIdle while latencies, the time an ad stays open and its expiry pass with
 * Advance. Most tests go through Init, then Load, then SetEvents before Show, because events
 * raised earlier would not be recorded. Callbacks come on the SDK's thread, so their results land
 * in EventRecorder or behind a mutex and the test waits before reading them.
 */
#include "services/mobileads/SimulatedMobileAds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "engine/core/Trace.h"
#include "platform/services/mobileads/EventRecorder.h"

namespace {

using namespace std::chrono_literals;
using platform::AdError;
using platform::AdErrorCode;
using platform::AdPosition;
using platform::AdRequest;
using platform::AdSize;
using platform::MobileAdFormat;
using platform::ScreenRect;
using platform::SimulatedMobileAds;
using testsupport::EventRecorder;

// Tests that need something different change a copy of these settings before they build the SDK.
// The latencies are fixed so that exact Advance calls can hit the moment before and the moment of
// an answer.
platform::MobileAdsSettings Settings() {
    platform::MobileAdsSettings s;
    s.appId = "app-under-test";
    s.seed = 7;
    s.time = platform::SdkWorker::TimeMode::Manual;
    s.initLatency = platform::LatencyRange::Fixed(100ms);
    s.loadLatency = platform::LatencyRange::Fixed(200ms);
    // Full fill for each format, with a paid value between 1000 and 5000 micros.
    s.banner = s.mrec = s.interstitial = s.rewarded = s.appOpen = {1.0, 1000, 5000};
    s.fullScreenOpenFor = 3000ms;
    s.collapsibleExpandedFor = 1000ms;
    return s;
}

class MobileAdsTest : public ::testing::Test {
protected:
    // The advance equals the fixed initialisation latency; settings with a longer one would fail
    // the check below. An ASSERT here leaves this helper only, and the calling test goes on.
    void Init(platform::MobileAdsSettings s = Settings()) {
        sdk = std::make_unique<SimulatedMobileAds>(std::move(s));
        sdk->Initialize({});
        sdk->Worker().Advance(100ms);
        ASSERT_TRUE(sdk->IsInitialized());
    }
    // Loads one full-screen ad of format and waits for its answer.
    template <class Ad>
    std::pair<std::shared_ptr<Ad>, std::optional<AdError>> Load(MobileAdFormat format,
                                                                const std::string& unit = "unit") {
        // The callback writes to these locals by reference, so the answer has to arrive before
        // this function returns. Advancing by the whole 200 ms latency ensures that; with a longer
        // loadLatency the callback would be left holding references to a finished call.
        std::shared_ptr<Ad> got;
        std::optional<AdError> error;
        auto cb = [&](std::shared_ptr<Ad> ad, std::optional<AdError> e) {
            got = std::move(ad);
            error = std::move(e);
        };
        // The ad type picks the call at compile time. The branches not taken are discarded, which
        // is needed because the callback's type fits just one of the three loaders.
        if constexpr (std::is_same_v<Ad, platform::IInterstitialAd>) sdk->LoadInterstitial(unit, {}, cb);
        if constexpr (std::is_same_v<Ad, platform::IRewardedAd>) sdk->LoadRewarded(unit, {}, cb);
        if constexpr (std::is_same_v<Ad, platform::IAppOpenAd>) sdk->LoadAppOpen(unit, {}, cb);
        (void)format;
        sdk->Worker().Advance(200ms);
        return {got, error};
    }
    platform::FullScreenAdEvents Record(EventRecorder& r) {
        platform::FullScreenAdEvents e;
        e.onOpened = [&r] { r.Add("opened"); };
        e.onImpression = [&r] { r.Add("impression"); };
        e.onPaid = [&r, this](const platform::AdValue& v) {
            r.Add("paid");
            // The value is written on the SDK's thread and read by the test, so both sides take
            // the lock.
            std::lock_guard lock(paidMutex);
            paid = v;
        };
        e.onClosed = [&r] { r.Add("closed"); };
        // The error code is made part of the recorded name, so a test can compare the reason for a
        // refusal as plain text.
        e.onFailedToShow = [&r](const AdError& err) { r.Add("failed:" + std::to_string(err.Code())); };
        return e;
    }

    void TearDown() override {
        // Stops the thread before any member goes away. The pointer may be null, since each test
        // creates the SDK itself.
        if (sdk) sdk->Worker().Stop();
    }
    // Declared first: the SDK's thread writes to them until it stops.
    EventRecorder r, r1, r2;
    std::mutex paidMutex;
    platform::AdValue paid;
    std::unique_ptr<SimulatedMobileAds> sdk;
};

TEST_F(MobileAdsTest, InitialisationCompletesOnTheSdkThreadAfterItsLatency) {
    sdk = std::make_unique<SimulatedMobileAds>(Settings());
    sdk->Initialize([this](const platform::InitializationStatus& st) {
        r.Add(st.adapters.at("MobileAdsSdk").state == platform::AdapterStatus::State::Ready ? "ready"
                                                                                            : "not ready");
    });
    // One millisecond short of the 100 ms latency, so nothing may have happened yet; the next step
    // of 1 ms completes it.
    sdk->Worker().Advance(99ms);
    EXPECT_TRUE(r.Names().empty());
    EXPECT_FALSE(sdk->IsInitialized());
    sdk->Worker().Advance(1ms);
    EXPECT_EQ(r.Names(), std::vector<std::string>{"ready"});
    EXPECT_TRUE(r.AllOn(sdk->Worker().ThreadId()));
    // A later call is answered at once, still from the SDK's thread.
    sdk->Initialize([this](const platform::InitializationStatus&) { r.Add("again"); });
    sdk->Worker().WaitIdle();
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"ready", "again"}));
    EXPECT_TRUE(r.AllOn(sdk->Worker().ThreadId()));
}

TEST_F(MobileAdsTest, WithoutAnApplicationIdTheSdkNeverBecomesReadyAndLoadsFail) {
    auto s = Settings();
    s.appId.clear();
    sdk = std::make_unique<SimulatedMobileAds>(s);
    // Initialisation is tried and its latency passes, so the state checked below is a refusal and
    // not just an early look.
    sdk->Initialize({});
    sdk->Worker().Advance(100ms);
    EXPECT_FALSE(sdk->IsInitialized());
    // A load is still answered, with an error and no ad, so a caller waiting on its callback is
    // not left hanging.
    auto [ad, error] = Load<platform::IInterstitialAd>(MobileAdFormat::Interstitial);
    EXPECT_FALSE(ad);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, AdErrorCode::NotInitialized);
}

TEST_F(MobileAdsTest, ShownFullScreenAdsRaiseTheirEventsInOrderOnTheSdkThread) {
    Init();
    struct Case {
        MobileAdFormat format;
        std::vector<std::string> expected;
    } cases[] = {
        {MobileAdFormat::Interstitial, {"opened", "impression", "paid", "closed"}},
        {MobileAdFormat::Rewarded, {"opened", "impression", "paid", "reward", "closed"}},
        {MobileAdFormat::AppOpen, {"opened", "impression", "paid", "closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::MobileAdFormatName(c.format));
        // The recorder is shared by the three formats, so it starts empty for each to keep the
        // comparison exact.
        r.Clear();
        if (c.format == MobileAdFormat::Interstitial) {
            auto ad = Load<platform::IInterstitialAd>(c.format).first;
            ASSERT_TRUE(ad);
            ad->SetEvents(Record(r));
            ad->Show();
        } else if (c.format == MobileAdFormat::Rewarded) {
            auto ad = Load<platform::IRewardedAd>(c.format).first;
            ASSERT_TRUE(ad);
            ad->SetEvents(Record(r));
            // The reward has its own callback, separate from the events, yet goes to the same
            // recorder so that its place before "closed" can be checked.
            ad->Show([this](const platform::AdReward&) { r.Add("reward"); });
        } else {
            auto ad = Load<platform::IAppOpenAd>(c.format).first;
            ASSERT_TRUE(ad);
            ad->SetEvents(Record(r));
            ad->Show();
        }
        // Opening is due at once and needs no time, so waiting runs it while the ad's 3000 ms on
        // screen have not begun to pass.
        sdk->Worker().WaitIdle();
        EXPECT_TRUE(sdk->IsFullScreenAdOpen());
        EXPECT_EQ(sdk->OpenAdFormat(), c.format);
        sdk->Worker().Advance(2999ms);
        EXPECT_TRUE(sdk->IsFullScreenAdOpen()) << "closes only after its time on screen";
        sdk->Worker().Advance(1ms);
        EXPECT_FALSE(sdk->IsFullScreenAdOpen());
        EXPECT_EQ(r.Names(), c.expected);
        EXPECT_TRUE(r.AllOn(sdk->Worker().ThreadId()));
        std::lock_guard lock(paidMutex);
        // The paid value is drawn from the configured range, both ends included.
        EXPECT_GE(paid.valueMicros, 1000);
        EXPECT_LE(paid.valueMicros, 5000);
        EXPECT_EQ(paid.currencyCode, "USD");
    }
}

TEST_F(MobileAdsTest, ARewardedAdClosedEarlyByTheUserEarnsNothing) {
    Init();
    auto ad = Load<platform::IRewardedAd>(MobileAdFormat::Rewarded).first;
    ASSERT_TRUE(ad);
    ad->SetEvents(Record(r));
    ad->Show([this](const platform::AdReward&) { r.Add("reward"); });
    sdk->Worker().WaitIdle();
    // Closing with false stands for a user leaving before the reward is earned: the ad closes
    // normally, but no reward is raised.
    EXPECT_TRUE(sdk->CloseOpenAd(false));
    sdk->Worker().WaitIdle();
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
    EXPECT_FALSE(sdk->CloseOpenAd()) << "nothing is open any more";
    // The ad's own closing task was due 3000 ms after it opened. Going past that time must not add
    // a second "closed".
    sdk->Worker().Advance(5000ms);
    EXPECT_EQ(r.Names().size(), 4u) << "the timer of the closed ad does nothing";
}

TEST_F(MobileAdsTest, ShowFailsForAReusedExpiredOrBackgroundAdAndWhileAnotherIsOpen) {
    auto s = Settings();
    // Long enough that neither ad is expired in the first part of the test, where other reasons
    // for refusal are checked.
    s.adExpiry = 10000ms;
    Init(s);
    auto first = Load<platform::IInterstitialAd>(MobileAdFormat::Interstitial).first;
    auto second = Load<platform::IInterstitialAd>(MobileAdFormat::Interstitial).first;
    ASSERT_TRUE(first && second);
    first->SetEvents(Record(r1));
    second->SetEvents(Record(r2));
    first->Show();
    second->Show();
    sdk->Worker().WaitIdle();
    EXPECT_EQ(r2.Names(),
              std::vector<std::string>{"failed:" + std::to_string(int(AdErrorCode::AnotherAdShowing))});
    EXPECT_TRUE(second->CanShow()) << "a refused show leaves the ad usable";
    // The first ad's time runs out and it closes, so the next refusal is for reuse and not for
    // another ad being open. It is about 3.2 s old, far from the 10 s expiry.
    sdk->Worker().Advance(3000ms);
    first->Show();
    sdk->Worker().WaitIdle();
    EXPECT_EQ(r1.Names().back(), "failed:" + std::to_string(int(AdErrorCode::AdReused)));

    sdk->AppStates().SetAppState(platform::AppState::Background);
    r2.Clear();
    second->Show();
    sdk->Worker().WaitIdle();
    EXPECT_EQ(r2.Names(),
              std::vector<std::string>{"failed:" + std::to_string(int(AdErrorCode::AppInBackground))});
    // Back in the foreground, so the last refusal can only be put down to the ad's age.
    sdk->AppStates().SetAppState(platform::AppState::Foreground);

    // The second ad was about 3 s old already, so this takes it to some 13 s, past its 10 s
    // expiry.
    sdk->Worker().Advance(10000ms);
    EXPECT_FALSE(second->CanShow());
    r2.Clear();
    second->Show();
    sdk->Worker().WaitIdle();
    EXPECT_EQ(r2.Names(), std::vector<std::string>{"failed:" + std::to_string(int(AdErrorCode::AdExpired))});
}

TEST_F(MobileAdsTest, ADestroyedAdRaisesNothingMore) {
    Init();
    auto ad = Load<platform::IInterstitialAd>(MobileAdFormat::Interstitial).first;
    ASSERT_TRUE(ad);
    ad->SetEvents(Record(r));
    ad->Destroy();
    // Showing after Destroy is silent as well: not even onFailedToShow is raised, which a live ad
    // that cannot be shown would do.
    ad->Show();
    sdk->Worker().Advance(5000ms);
    EXPECT_TRUE(r.Names().empty());
    EXPECT_FALSE(ad->CanShow());
}

TEST_F(MobileAdsTest, FillFollowsTheSeedAndScriptedAnswersComeFirst) {
    // Builds a separate SDK for each seed and returns its 24 answers as a string of 1 for an ad
    // and 0 for none, so whole runs can be compared at once.
    auto outcomes = [](std::uint64_t seed) {
        auto s = Settings();
        s.seed = seed;
        s.interstitial.fillRate = 0.5;
        SimulatedMobileAds ads(s);
        ads.Initialize({});
        ads.Worker().Advance(100ms);
        std::mutex m;
        std::string out;
        // The requests are posted together and a single 200 ms step answers them, as they share
        // one fixed latency.
        for (int i = 0; i < 24; ++i)
            ads.LoadInterstitial("unit", {},
                                 [&](std::shared_ptr<platform::IInterstitialAd> ad, std::optional<AdError>) {
                                     std::lock_guard lock(m);
                                     out += ad ? '1' : '0';
                                 });
        ads.Worker().Advance(200ms);
        return out;
    };
    std::string a = outcomes(11);
    EXPECT_EQ(a, outcomes(11));
    // Both answers must occur; a run of a single kind would match its repeat even if the seed had
    // no effect.
    EXPECT_NE(a.find('0'), std::string::npos);
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a, outcomes(12));

    Init();
    // Queued results are used up in order, one for each load: an error makes the load fail and
    // nullopt makes it succeed.
    sdk->QueueLoadResult(MobileAdFormat::Interstitial, AdError{AdErrorCode::NoFill, "scripted"});
    sdk->QueueLoadResult(MobileAdFormat::Interstitial, std::nullopt);
    auto [none, error] = Load<platform::IInterstitialAd>(MobileAdFormat::Interstitial);
    EXPECT_FALSE(none);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "scripted");
    EXPECT_TRUE(Load<platform::IInterstitialAd>(MobileAdFormat::Interstitial).first);
    auto [empty, invalid] = Load<platform::IInterstitialAd>(MobileAdFormat::Interstitial, "");
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->code, AdErrorCode::InvalidRequest);
}

TEST_F(MobileAdsTest, EveryRequestIsRecordedAndTracedWithItsExtras) {
    Init();
    engine::trace::StartCapture();
    // Drops what was captured before this point, so the counts below cover just the requests made
    // here.
    engine::trace::ClearCaptured();
    AdRequest req;
    req.AddExtra("npa", "1").AddExtra("collapsible", "bottom");
    // No callback is given, since the test looks at the record of the request and not at its
    // answer.
    sdk->LoadRewarded("rewarded-unit", req, {});
    auto banner = sdk->CreateBannerView("banner-unit", AdSize::Banner(), AdPosition::Bottom);
    banner->Load(AdRequest().AddExtra("npa", "0"));
    sdk->Worker().Advance(200ms);
    auto requests = sdk->Requests();
    // Requests are listed in the order they were made: the rewarded ad first, then the banner.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].format, MobileAdFormat::Rewarded);
    EXPECT_EQ(requests[0].adUnitId, "rewarded-unit");
    EXPECT_EQ(requests[0].request.extras, req.extras);
    EXPECT_EQ(requests[1].format, MobileAdFormat::Banner);
    ASSERT_TRUE(requests[1].request.Extra("npa"));
    EXPECT_EQ(*requests[1].request.Extra("npa"), "0");
    auto traced = engine::trace::Captured("ad_request");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["format"], "Rewarded");
    EXPECT_EQ(traced[0]["unit"], "rewarded-unit");
    EXPECT_EQ(traced[0]["extras"]["collapsible"], "bottom");
    EXPECT_EQ(traced[1]["extras"]["npa"], "0");
    auto shown = engine::trace::Captured("ad_show");
    // The rewarded ad was loaded but not shown, so it adds no record here.
    ASSERT_EQ(shown.size(), 1u) << "the visible banner's impression";
    EXPECT_EQ(shown[0]["format"], "Banner");
    // Capture is switched on for the whole process through free functions, so it is ended here to
    // keep it out of later tests.
    engine::trace::StopCapture();
}

}  // namespace

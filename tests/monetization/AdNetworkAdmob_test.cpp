// The mobile-ads adapter against the SDK stand-in on its own thread (stepped time: every SDK
// callback runs inside an Advance and reaches the adapter in the next frame's dispatcher drain).
#include "monetization/AdNetworkAdmob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "RecordingAppAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/ThreadDispatcher.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAppAnalytics.h"
#include "services/mobileads/SimulatedFullScreenAd.h"
#include "services/mobileads/SimulatedMobileAds.h"

namespace {

using namespace std::chrono_literals;
using game::AdFormat;
using game::AdsManager;
using platform::AdPosition;
using platform::AdSize;
using platform::MobileAdFormat;
using platform::ScreenRect;

// Puts the manager and the adapter on one game object with distinct unit ids, so the SDK's request
// list shows by unit what was asked for and in which order. The adapter is left uninitialised;
// StartAdapter takes it through initialisation and its first loads.
class AdmobAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MobileAdsSettings s;
        s.appId = "test-app";
        s.time = platform::SdkWorker::TimeMode::Stepped;
        s.initLatency = platform::LatencyRange::Fixed(100ms);
        s.loadLatency = platform::LatencyRange::Fixed(200ms);
        // The 250000 is in millionths, which is why the revenue test expects 250000 / 1000000 =
        // 0.25 for each paid event.
        s.banner = s.mrec = s.interstitial = s.rewarded = s.appOpen = {1.0, 250000, 250000};
        s.fullScreenOpenFor = 3000ms;
        sdk = std::make_shared<platform::SimulatedMobileAds>(s);
        analytics = std::make_shared<kit_test::RecordingAppAnalytics>();
        platform::ServiceRegistry::Provide<platform::IMobileAds>(sdk);
        platform::ServiceRegistry::Provide<platform::IAppAnalytics>(analytics);

        auto* go = engine::GameObject::Create("AdsManager");
        manager = go->AddComponent<AdsManager>();
        // Set before initialisation, because the adapter takes its unit ids from the manager.
        manager->BannerID = "banner-unit";
        manager->MrecID = "mrec-unit";
        manager->InterstitialID = "inter-unit";
        manager->RewardedID = "rewarded-unit";
        manager->AppOpenID = "appopen-unit";
        manager->CollapsibleID = "coll-unit";
        admob = go->AddComponent<game::AdNetworkAdmob>();
        manager->Admob.reset(admob);
        engine.StepFrame();  // the manager's Start creates the dispatcher
        ASSERT_TRUE(game::ThreadDispatcher::isInitialized());
    }
    void TearDown() override {
        // The worker is stopped before the services go, so no SDK callback runs during the
        // teardown.
        sdk->Worker().Stop();
        platform::ServiceRegistry::Reset();
    }

    // Moves the SDK's clock, then lets the dispatcher deliver; repeats for what that set off.
    void Pump(std::chrono::milliseconds by = 0ms) {
        sdk->Worker().Advance(by);
        engine.StepFrame();
        // The extra rounds leave the clock alone. They deliver the consequences of the first
        // drain, such as an ad opened by a load handler, but do not answer loads requested during
        // it.
        for (int i = 0; i < 3; ++i) {
            sdk->Worker().Advance(0ms);
            engine.StepFrame();
        }
    }
    // Afterwards a rewarded, an interstitial and, outside family mode, an app-open ad are held.
    // That accounts for the three requests other tests count as already made. Results queued
    // before this call go to these first loads, and those queued after it to later ones.
    void StartAdapter() {
        admob->Initialize();
        Pump(100ms);
        ASSERT_TRUE(admob->IsInitialized());
        Pump(200ms);  // the first loads answer
    }
    // The requests of a format, in order.
    std::vector<platform::RecordedAdRequest> Requests(MobileAdFormat format) const {
        std::vector<platform::RecordedAdRequest> out;
        for (auto& r : sdk->Requests())
            if (r.format == format) out.push_back(r);
        return out;
    }
    // Lists the units of all formats together, which is how tests check the order across formats.
    std::vector<std::string> Units() const {
        std::vector<std::string> out;
        for (auto& r : sdk->Requests()) out.push_back(r.adUnitId);
        return out;
    }

    engine::Engine engine;
    std::shared_ptr<platform::SimulatedMobileAds> sdk;
    std::shared_ptr<kit_test::RecordingAppAnalytics> analytics;
    AdsManager* manager = nullptr;
    game::AdNetworkAdmob* admob = nullptr;
};

// Runs once with a stored personalisation value of 1 and once with 0, as the consent extra has to
// be right in both directions.
class AdmobConsentExtraTest : public AdmobAdapterTest, public ::testing::WithParamInterface<int> {};

TEST_P(AdmobConsentExtraTest, EveryRequestCarriesTheConsentExtraTheCollapsibleOneIncluded) {
    const int personalized = GetParam();
    // The extra is inverted against the stored value: 1, personalised, gives "0", and 0 gives "1".
    const std::string npa = personalized == 1 ? "0" : "1";
    engine::PlayerPrefs::SetInt("UMP_isPersonalized", personalized);
    // Both banners are asked for before the SDK is ready, so only the wishes are kept.
    // Initialisation then requests them after the interstitial and before the app-open ad, which
    // is the order asserted below.
    admob->ShowBanner();
    admob->ShowCollBanner();
    StartAdapter();
    admob->ShowMREC();
    Pump();
    auto requests = sdk->Requests();
    ASSERT_EQ(Units(), (std::vector<std::string>{"rewarded-unit", "inter-unit", "banner-unit", "coll-unit",
                                                 "appopen-unit", "mrec-unit"}));
    for (const auto& r : requests) {
        ASSERT_TRUE(r.request.Extra("npa")) << r.adUnitId;
        EXPECT_EQ(*r.request.Extra("npa"), npa) << r.adUnitId;
    }
    // Index 3 is the collapsible request only because the order was asserted above. It carries two
    // extras, the consent one and "collapsible" with the value "bottom".
    const auto& coll = requests[3].request;
    ASSERT_TRUE(coll.Extra("collapsible"));
    EXPECT_EQ(*coll.Extra("collapsible"), "bottom");
    EXPECT_EQ(coll.extras.size(), 2u);
    EXPECT_EQ(requests[0].request.extras.size(), 1u) << "the standard request has only the consent extra";
}
INSTANTIATE_TEST_SUITE_P(PersonalisedOrNot, AdmobConsentExtraTest, ::testing::Values(1, 0));

// The banner wish survives until initialisation and leads to exactly one request. The MREC call
// made on the adapter leaves no wish behind, since that one is kept by the manager.
TEST_F(AdmobAdapterTest, BeforeInitialisationShowsOnlyRecordTheBannerWishesAndMrecIsNotRequested) {
    admob->ShowBanner();
    admob->ShowMREC();
    EXPECT_FALSE(admob->HasInterstitial(true));
    EXPECT_FALSE(admob->HasRewarded(true));
    Pump(1000ms);
    EXPECT_TRUE(sdk->Requests().empty()) << "nothing is requested before the SDK is ready";
    EXPECT_TRUE(admob->IsBannerWanted());
    admob->Initialize();
    // Moves only the SDK's side: the completion has run on its thread but is still waiting for a
    // frame, so the adapter does not count as initialised yet.
    sdk->Worker().Advance(100ms);
    EXPECT_FALSE(admob->IsInitialized()) << "the completion reaches the adapter only through the dispatcher";
    Pump();
    EXPECT_TRUE(admob->IsInitialized());
    EXPECT_EQ(Requests(MobileAdFormat::Banner).size(), 1u);
    EXPECT_TRUE(Requests(MobileAdFormat::Mrec).empty());
    EXPECT_EQ(sdk->GetRequestConfiguration().tagForUnderAgeOfConsent, platform::ConsentTag::False);
    EXPECT_TRUE(sdk->PauseAppOnBackground());
    // The SDK is told not to move events to the main thread itself, so the adapter has to post
    // them through the dispatcher.
    EXPECT_FALSE(sdk->RaiseEventsOnMainThread());
}

// The family flag has to be set before initialisation, where the under-age tag is applied and the
// first requests are chosen. With it only the rewarded and the interstitial ad are requested.
TEST_F(AdmobAdapterTest, FamilyModeTagsUnderAgeAndNeverRequestsAppOpenAtStart) {
    manager->IsForFamily = true;
    StartAdapter();
    EXPECT_EQ(sdk->GetRequestConfiguration().tagForUnderAgeOfConsent, platform::ConsentTag::True);
    EXPECT_TRUE(Requests(MobileAdFormat::AppOpen).empty());
    EXPECT_EQ(Units(), (std::vector<std::string>{"rewarded-unit", "inter-unit"}));
}

// In test mode the manager's own unit ids are replaced by sample ones. The banner and the MREC
// share one sample unit, while the collapsible banner has its own.
TEST_F(AdmobAdapterTest, TestModeUsesTheSampleUnitsAndTheCollapsibleOneAtRequestTime) {
    manager->TestAds = true;
    StartAdapter();
    EXPECT_EQ(admob->BannerAdUnit(), admob->MrecAdUnit());
    EXPECT_EQ(admob->BannerAdUnit(), game::AdConstants::GetAdmobTestID(AdFormat::Banner));
    EXPECT_EQ(admob->InterstitialAdUnit(), game::AdConstants::GetAdmobTestID(AdFormat::Interstitial));
    EXPECT_TRUE(admob->CollAdUnit().empty()) << "assigned at the collapsible request, not at start";
    // There is no sample unit for this format, so the lookup result is empty and has to be tested
    // before use.
    EXPECT_FALSE(game::AdConstants::GetAdmobTestID(AdFormat::RewardedInt));
    admob->ShowCollBanner();
    EXPECT_EQ(admob->CollAdUnit(), game::AdConstants::GetAdmobTestID(AdFormat::Collapsible));
    EXPECT_NE(admob->CollAdUnit(), admob->BannerAdUnit());
}

// The expected rectangles follow from a screen of 392 by 850. The full banner spans 392 and sits
// at 850 - 59 = 791; the half one is 320 wide with (392 - 320) / 2 = 36 on each side; the MREC at
// the bottom left starts at 850 - 250 = 600.
TEST_F(AdmobAdapterTest, BannersAreSizedAndPlacedByTheManagersFields) {
    struct Case {
        AdsManager::BannerWidth width;
        AdPosition position;
        ScreenRect expected;
    } cases[] = {
        {AdsManager::BannerWidth::Full, AdPosition::Bottom, {0, 850 - 59, 392, 59}},
        {AdsManager::BannerWidth::Half, AdPosition::Top, {36, 0, 320, 50}},
    };
    StartAdapter();
    for (const auto& c : cases) {
        manager->BannerSize = c.width;
        manager->BannerPos = c.position;
        // A loaded banner is reused by the next show, so without destroying it the new size and
        // position would not take effect.
        admob->DestroyBanner();
        admob->ShowBanner();
        Pump(200ms);
        ASSERT_TRUE(admob->Banner());
        EXPECT_TRUE(admob->Banner()->Size().adaptive);
        EXPECT_EQ(admob->Banner()->Rect(), c.expected);
    }
    manager->MrecPos = AdPosition::BottomLeft;
    manager->MrecStatus = true;
    admob->ShowMREC();
    Pump(200ms);
    ASSERT_TRUE(admob->Mrec());
    EXPECT_EQ(admob->Mrec()->Rect(), (ScreenRect{0, 600, 300, 250}));
    // The collapsible banner has the standard size at the banner's anchor.
    admob->ShowCollBanner();
    Pump(200ms);
    ASSERT_TRUE(admob->CollBanner());
    EXPECT_EQ(admob->CollBanner()->Size(), AdSize::Banner());
    // Top is what the last case of the loop left in the manager's banner position.
    EXPECT_EQ(admob->CollBanner()->Position(), AdPosition::Top);
}

// Hiding a banner does not cancel its load. The answer still arrives and the view is kept, but the
// load handler has to respect the newer wish and hide it. The MREC goes through the manager
// because its wish is the manager's MrecStatus.
TEST_F(AdmobAdapterTest, ABannerThatLoadsAfterItWasHiddenIsHiddenAtOnce) {
    StartAdapter();
    struct Case {
        const char* name;
        std::function<void()> show, hide;
        std::function<std::shared_ptr<platform::IBannerView>()> view;
    } cases[] = {
        {"banner", [&] { admob->ShowBanner(); }, [&] { admob->HideBanner(); },
         [&] { return admob->Banner(); }},
        {"collapsible", [&] { admob->ShowCollBanner(); }, [&] { admob->HideCollBanner(); },
         [&] { return admob->CollBanner(); }},
        {"mrec", [&] { manager->ShowMREC(); }, [&] { manager->HideMREC(); }, [&] { return admob->Mrec(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        c.hide();
        Pump(200ms);
        ASSERT_TRUE(c.view());
        EXPECT_TRUE(c.view()->IsLoaded());
        EXPECT_FALSE(c.view()->IsVisible());
        EXPECT_TRUE(c.view()->Rect().Empty());
        // No pump is needed before the check: the loaded view is shown within the call, without a
        // new request.
        c.show();
        EXPECT_FALSE(c.view()->Rect().Empty()) << "a later show reuses the loaded view";
    }
}

// A failure clears the wish as well as the view, so the state no longer claims a banner that does
// not exist, and a new one needs a new show call.
TEST_F(AdmobAdapterTest, AFailedBannerLoadDestroysTheViewAndClearsTheWish) {
    StartAdapter();
    // Queued twice because the collapsible banner is loaded under the ordinary banner format; the
    // first failure goes to the standard banner and the second to the collapsible one.
    sdk->QueueLoadResult(MobileAdFormat::Banner, platform::AdError{platform::AdErrorCode::NoFill, "none"});
    sdk->QueueLoadResult(MobileAdFormat::Banner, platform::AdError{platform::AdErrorCode::NoFill, "none"});
    sdk->QueueLoadResult(MobileAdFormat::Mrec, platform::AdError{platform::AdErrorCode::NoFill, "none"});
    admob->ShowBanner();
    admob->ShowCollBanner();
    manager->ShowMREC();
    Pump(200ms);
    EXPECT_FALSE(admob->Banner());
    EXPECT_FALSE(admob->IsBannerWanted());
    EXPECT_FALSE(admob->CollBanner());
    EXPECT_FALSE(admob->IsCollBannerWanted());
    EXPECT_FALSE(admob->Mrec());
    EXPECT_FALSE(manager->MrecStatus) << "the MREC failure goes through the manager";
    // Three requests came from initialisation, for rewarded, interstitial and app-open, and three
    // from the shows above.
    EXPECT_EQ(sdk->Requests().size(), 3u + 3u) << "no retry";
}

// The second request goes out 100 ms after the first, so with a load time of 200 ms they answer at
// 200 and 300 ms. Whichever answers last is held, and the ad it replaces must be destroyed by the
// adapter, because nothing else refers to it in normal use.
TEST_F(AdmobAdapterTest, OfTwoLoadsInFlightTheLastAnswerIsHeldAndTheAdItReplacesIsDestroyed) {
    StartAdapter();
    struct Case {
        const char* name;
        std::function<void()> first, second;
        std::function<std::shared_ptr<platform::IFullScreenAd>()> held;
    } cases[] = {
        {"interstitial",
         [&] {
             // The held interstitial is used up first, since the second step asks through
             // HasInterstitial, which requests an ad only when none is held. That call does not
             // check for a load in flight, so two end up running together.
             admob->ShowInterstitial();
             Pump(3000ms);  // its close requests the next one
         },
         [&] { EXPECT_FALSE(admob->HasInterstitial(true)); }, [&] { return admob->Interstitial(); }},
        {"rewarded", [&] { admob->RequestRewardedAd(); }, [&] { admob->RequestRewardedAd(); },
         [&] { return admob->Rewarded(); }},
        {"app-open", [&] { admob->RequestAppOpenAd(); }, [&] { admob->RequestAppOpenAd(); },
         [&] { return admob->AppOpen(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.first();
        sdk->Worker().Advance(100ms);
        c.second();
        sdk->Worker().Advance(100ms);  // the first load answers
        engine.StepFrame();
        // The shared pointer keeps the replaced ad's object alive, so its state can still be asked
        // after the adapter has let go of it.
        auto earlier = c.held();
        ASSERT_TRUE(earlier);
        EXPECT_TRUE(earlier->CanShow());
        // Reaches 300 ms on this case's clock, when the second load answers and takes the place of
        // the first.
        sdk->Worker().Advance(100ms);  // the second one answers
        engine.StepFrame();
        auto later = c.held();
        ASSERT_TRUE(later);
        EXPECT_NE(later, earlier);
        EXPECT_TRUE(later->CanShow());
        EXPECT_FALSE(earlier->CanShow()) << "the replaced ad is destroyed, not left loaded";
    }
}

// The manager's reward callback is set while an interstitial is shown, so closing that ad counts
// as earning the reward. The same close starts the next load.
TEST_F(AdmobAdapterTest, ClosingAnInterstitialGrantsAPendingRewardAndLoadsTheNext) {
    StartAdapter();
    int granted = 0;
    manager->OnRewardComplete = AdsManager::RewardAction::Unowned([&] { ++granted; });
    ASSERT_TRUE(admob->HasInterstitial(true));
    size_t before = Requests(MobileAdFormat::Interstitial).size();
    admob->ShowInterstitial();
    Pump(3000ms);
    // The grant arrives shortly after the close and not within it, so the engine runs a little
    // longer before the count is checked.
    engine.RunSeconds(0.2f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Requests(MobileAdFormat::Interstitial).size(), before + 1);
    {
        std::lock_guard lock(analytics->mutex);
        // The show was given no placement, so the single event reports the interstitial with
        // "none".
        EXPECT_EQ(
            analytics->events,
            (std::vector<std::pair<std::string, std::string>>{{"Placements", R"({"Interstitial":"none"})"}}));
    }
}

// A rewarded ad sends both an earned-reward and a closed event. The reward has to come from the
// first alone, while the close only starts the next load.
TEST_F(AdmobAdapterTest, ARewardedVideoGrantsOnceThroughTheEarnedRewardAndReloadsWhenClosed) {
    StartAdapter();
    int granted = 0;
    manager->OnRewardComplete = AdsManager::RewardAction::Unowned([&] { ++granted; });
    ASSERT_TRUE(admob->HasRewarded(true));
    size_t before = Requests(MobileAdFormat::Rewarded).size();
    admob->ShowRewardedAd();
    Pump(3000ms);
    engine.RunSeconds(0.2f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Requests(MobileAdFormat::Rewarded).size(), before + 1);
    // The reload requested at the close needs its 200 ms before another ad is held.
    Pump(200ms);
    EXPECT_TRUE(admob->HasRewarded(false));
}

TEST_F(AdmobAdapterTest, AFailedFullScreenLoadHoldsNothingAndIsNotRetried) {
    StartAdapter();
    // Queued after the start so that the first interstitial loads normally; the failure falls to
    // the one requested when that ad closes.
    sdk->QueueLoadResult(MobileAdFormat::Interstitial,
                         platform::AdError{platform::AdErrorCode::NoFill, "none"});
    admob->ShowInterstitial();
    Pump(3000ms);  // closed, next requested: that one gets no fill
    // Taken when the failing request has already been made, so the equality below means that no
    // further request follows during the next 5.2 seconds.
    size_t before = sdk->Requests().size();
    Pump(200ms);
    Pump(5000ms);
    EXPECT_FALSE(admob->Interstitial());
    EXPECT_EQ(sdk->Requests().size(), before);
    // Asking with true while none is held answers false and also sends a request, which is how
    // loading resumes after a failure.
    EXPECT_FALSE(admob->HasInterstitial(true));
    EXPECT_EQ(sdk->Requests().size(), before + 1);
}

// The banners earn when they load and the full-screen ads when they are shown, so pumping between
// the shows fixes the order. The collapsible banner is reported as Other under its own unit.
TEST_F(AdmobAdapterTest, EachPaidEventIsReportedWithItsFormatAndTheCurrentUnit) {
    StartAdapter();
    admob->ShowBanner();
    admob->ShowCollBanner();
    manager->ShowMREC();
    Pump(200ms);
    admob->ShowInterstitial();
    Pump(3000ms);
    admob->ShowRewardedAd();
    Pump(3000ms);
    // The recorder's lists are guarded by its mutex, so the lock is held for as long as they are
    // read.
    std::lock_guard lock(analytics->mutex);
    std::vector<std::pair<platform::AppAnalyticsAdType, std::string>> got;
    for (auto& r : analytics->revenues) {
        got.push_back({*r.adType, *r.adUnitId});
        EXPECT_DOUBLE_EQ(r.revenue, 0.25);
    }
    using T = platform::AppAnalyticsAdType;
    EXPECT_EQ(got, (std::vector<std::pair<T, std::string>>{{T::Banner, "banner-unit"},
                                                           {T::Other, "coll-unit"},
                                                           {T::MREC, "mrec-unit"},
                                                           {T::Interstitial, "inter-unit"},
                                                           {T::Rewarded, "rewarded-unit"}}));
}

}  // namespace

namespace {

// Follows one app-open ad from the automatic show to its close. The manager notes which banners
// were active before hiding them, and the close uses those notes to bring them back. The flag that
// asks for the automatic show works once.
TEST_F(AdmobAdapterTest, AnAppOpenAdThatLoadsWhileAutoShowIsSetIsShownAndTheHiddenBannersReturnWhenItCloses) {
    manager->ShowBanner();
    manager->ShowMREC();  // before initialisation: only the wish
    admob->ShowAppOpenOnLoad = true;
    StartAdapter();
    EXPECT_FALSE(admob->ShowAppOpenOnLoad) << "cleared when used";
    EXPECT_EQ(sdk->OpenAdFormat(), MobileAdFormat::AppOpen);
    EXPECT_TRUE(admob->IsShowingAppOpenAd());
    EXPECT_TRUE(manager->BannerWasActive);
    EXPECT_TRUE(manager->MrecWasActive);
    EXPECT_FALSE(manager->BannerStatus);
    ASSERT_TRUE(admob->Banner());
    EXPECT_TRUE(admob->Banner()->Rect().Empty()) << "hidden under the app-open ad";

    // A second show while it is on screen is refused: the ad stays held, nothing is requested.
    size_t appOpenRequests = Requests(MobileAdFormat::AppOpen).size();
    // Both entry points are tried, since the refusal has to hold for a show through the manager as
    // well as for one made on the adapter directly.
    manager->ShowAppOpen();
    admob->ShowAppOpen();
    Pump();
    EXPECT_TRUE(admob->AppOpen());
    EXPECT_EQ(Requests(MobileAdFormat::AppOpen).size(), appOpenRequests);

    Pump(3000ms);  // it closes by itself
    EXPECT_FALSE(admob->IsShowingAppOpenAd());
    EXPECT_TRUE(manager->BannerStatus) << "the banner the app-open ad hid comes back";
    EXPECT_FALSE(admob->Banner()->Rect().Empty());
    EXPECT_TRUE(manager->MrecStatus);
    // The MREC was only a wish until now and is first requested when the close restores it, so it
    // needs a load time. The banner had loaded under the ad and was visible again at once.
    Pump(200ms);
    ASSERT_TRUE(admob->Mrec());
    EXPECT_FALSE(admob->Mrec()->Rect().Empty());
    EXPECT_EQ(Requests(MobileAdFormat::AppOpen).size(), appOpenRequests + 1) << "the next one is requested";
}

// The flag is set in the SDK's opened callback itself and is not posted to the dispatcher, so code
// that runs before the next frame already sees the ad as open.
TEST_F(AdmobAdapterTest, TheShowingFlagIsSetOnTheSdkThreadBeforeAnyFrame) {
    StartAdapter();
    ASSERT_TRUE(admob->AppOpen());
    admob->ShowAppOpen();
    EXPECT_FALSE(admob->IsShowingAppOpenAd());
    sdk->Worker().Advance(0ms);  // the opened event runs on the SDK's thread; no frame has drained it
    EXPECT_TRUE(admob->IsShowingAppOpenAd());
}

// A refused show still has side effects to undo: the banner was hidden for an ad that never
// appeared, and the ad itself can no longer be used.
TEST_F(AdmobAdapterTest, AnAppOpenAdThatFailsToShowBringsTheBannerBackAndRequestsNothingUntilTheNextShow) {
    StartAdapter();
    manager->ShowBanner();
    Pump(200ms);
    ASSERT_TRUE(admob->AppOpen());
    size_t appOpenRequests = Requests(MobileAdFormat::AppOpen).size();
    sdk->AppStates().SetAppState(platform::AppState::Background);
    admob->ShowAppOpen();  // the SDK refuses: the app is in the background
    // The banner goes down within the show call, before the SDK has answered; the failure handler
    // restores it in the pump below.
    EXPECT_FALSE(manager->BannerStatus);
    Pump();
    EXPECT_FALSE(admob->AppOpen());
    EXPECT_FALSE(admob->IsShowingAppOpenAd());
    EXPECT_TRUE(manager->BannerStatus);
    EXPECT_FALSE(admob->Banner()->Rect().Empty());
    // Unlike a close, a failed show requests no replacement. The next attempt to show finds
    // nothing held and sends the request.
    EXPECT_EQ(Requests(MobileAdFormat::AppOpen).size(), appOpenRequests);

    // Back in the foreground: the notifier's thread posts the manager's show, which requests one.
    sdk->AppStates().SetAppState(platform::AppState::Foreground);
    Pump();
    EXPECT_EQ(Requests(MobileAdFormat::AppOpen).size(), appOpenRequests + 1);
    EXPECT_TRUE(admob->IsLoadingAppOpen());
    // The load from the return to the foreground has not been answered yet, so this show must not
    // send a second request beside it.
    admob->ShowAppOpen();
    EXPECT_EQ(Requests(MobileAdFormat::AppOpen).size(), appOpenRequests + 1) << "not while one is loading";
}

// The state change is noticed on another thread and posted to the manager, so the ad opens only
// once the pump has drained the dispatcher.
TEST_F(AdmobAdapterTest, ReturningToTheForegroundShowsTheHeldAppOpenAd) {
    StartAdapter();
    ASSERT_TRUE(admob->AppOpen());
    sdk->AppStates().SetAppState(platform::AppState::Background);
    sdk->AppStates().SetAppState(platform::AppState::Foreground);
    Pump();
    EXPECT_EQ(sdk->OpenAdFormat(), MobileAdFormat::AppOpen);
    EXPECT_TRUE(admob->IsShowingAppOpenAd());
    std::lock_guard lock(analytics->mutex);
    // Guards the calls to back() below, which need at least one record. An app-open impression is
    // reported as Other, so the unit id is what identifies it.
    ASSERT_FALSE(analytics->revenues.empty());
    EXPECT_EQ(analytics->revenues.back().adType, platform::AppAnalyticsAdType::Other);
    EXPECT_EQ(analytics->revenues.back().adUnitId, "appopen-unit");
}

TEST_F(AdmobAdapterTest, AFailedAppOpenLoadClearsTheLoadingFlagAndHoldsNothing) {
    // Queued before initialisation because the first app-open request is made there.
    sdk->QueueLoadResult(MobileAdFormat::AppOpen, platform::AdError{platform::AdErrorCode::NoFill, "none"});
    // Initialises without StartAdapter, whose second pump would already deliver the answer.
    // Stopping after 100 ms leaves the load in flight, so the loading flag can be seen set and,
    // 200 ms later, cleared.
    admob->Initialize();
    Pump(100ms);
    EXPECT_TRUE(admob->IsLoadingAppOpen());
    Pump(200ms);
    EXPECT_FALSE(admob->IsLoadingAppOpen());
    EXPECT_FALSE(admob->AppOpen());
    EXPECT_FALSE(admob->IsShowingAppOpenAd());
}

}  // namespace

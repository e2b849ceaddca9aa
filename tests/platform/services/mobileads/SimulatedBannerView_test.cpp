/*
 * Checks the size, place and events of simulated banners on a screen of 392 by 850 units. The
 * fixture brings up an SDK on Manual time, so a load is answered when a test advances the clock by
 * the fixed 200 ms latency. Rect is the main thing observed: it is empty until a banner has loaded
 * and while it is hidden or destroyed. Events come from the SDK's thread and are kept in recorders
 * that are declared before the SDK and so are destroyed after it.
 */
#include "services/mobileads/SimulatedBannerView.h"

#include <gtest/gtest.h>

#include "platform/services/mobileads/EventRecorder.h"
#include "services/mobileads/SimulatedMobileAds.h"

namespace {

using namespace std::chrono_literals;
using platform::AdPosition;
using platform::AdRequest;
using platform::AdSize;
using platform::ScreenRect;
using platform::SimulatedMobileAds;
using testsupport::EventRecorder;

class BannerTest : public ::testing::Test {
protected:
    BannerTest() {
        platform::MobileAdsSettings s;
        s.appId = "app-under-test";
        s.time = platform::SdkWorker::TimeMode::Manual;
        s.initLatency = platform::LatencyRange::Fixed(0ms);
        s.loadLatency = platform::LatencyRange::Fixed(200ms);
        // Equal bounds fix the paid value at 100, which is what lets a test expect the exact name
        // "paid 100".
        s.banner = s.mrec = {1.0, 100, 100};
        s.collapsibleExpandedFor = 1000ms;
        s.screenWidth = 392;
        s.screenHeight = 850;
        sdk = std::make_unique<SimulatedMobileAds>(s);
        sdk->Initialize({});
        // Even with no latency the initialisation is a task on the worker, so the clock is stepped
        // by zero to have it done before a test body starts.
        sdk->Worker().Advance(0ms);
    }
    // The handlers hold a reference to the recorder, so the one passed in must live until the
    // SDK's thread has stopped. The fixture's own members meet this.
    platform::BannerViewEvents Record(EventRecorder& r) {
        platform::BannerViewEvents e;
        e.onLoaded = [&r] { r.Add("loaded"); };
        e.onLoadFailed = [&r](const platform::AdError&) { r.Add("failed"); };
        e.onImpression = [&r] { r.Add("impression"); };
        e.onPaid = [&r](const platform::AdValue& v) { r.Add("paid " + std::to_string(v.valueMicros)); };
        return e;
    }
    void TearDown() override { sdk->Worker().Stop(); }
    EventRecorder r, silent;  // outlive the SDK, whose thread writes to them
    std::unique_ptr<SimulatedMobileAds> sdk;
};

TEST_F(BannerTest, AnchoredAdaptiveSizeFollowsTheScreenAndTheAskedWidth) {
    // Height is 15% of the usable width, rounded and kept within 50 to 90. A width of 392 gives
    // 58.8, so 59; 320 gives 48, raised to 50; 1200 gives 180, cut to 90. In landscape the 15% is
    // taken of 392, not of 850, while the banner still spans 850.
    struct Case {
        int screenW, screenH, width;
        AdSize expected;
    } cases[] = {
        {392, 850, AdSize::kFullWidth, {392, 59, true}},     // 15% of the width
        {392, 850, 320, {320, 50, true}},                    // never below the standard height
        {392, 850, 1000, {392, 59, true}},                   // never wider than the screen
        {850, 392, AdSize::kFullWidth, {850, 59, true}},     // landscape: the shorter side rules
        {1200, 2000, AdSize::kFullWidth, {1200, 90, true}},  // never above 90
    };
    for (const auto& c : cases) {
        sdk->SetScreenSize(c.screenW, c.screenH);
        EXPECT_EQ(sdk->AnchoredAdaptiveBannerSize(c.width), c.expected)
            << c.screenW << "x" << c.screenH << " w " << c.width;
    }
}

TEST_F(BannerTest, ALoadedVisibleBannerOccupiesItsAnchoredRectangle) {
    // For a 300 by 250 banner on 392 by 850, the centred x is (392 - 300) / 2 = 46 and the
    // right-hand x is 92; the bottom y is 850 - 250 = 600 and the centred y is 300.
    struct Case {
        AdPosition position;
        ScreenRect expected;
    } cases[] = {
        {AdPosition::Top, {46, 0, 300, 250}},         {AdPosition::Bottom, {46, 600, 300, 250}},
        {AdPosition::TopLeft, {0, 0, 300, 250}},      {AdPosition::TopRight, {92, 0, 300, 250}},
        {AdPosition::BottomLeft, {0, 600, 300, 250}}, {AdPosition::BottomRight, {92, 600, 300, 250}},
        {AdPosition::Center, {46, 300, 300, 250}},
    };
    for (const auto& c : cases) {
        auto view = sdk->CreateBannerView("mrec", AdSize::MediumRectangle(), c.position);
        EXPECT_TRUE(view->Rect().Empty()) << "nothing on screen before it has loaded";
        view->Load({});
        sdk->Worker().Advance(200ms);
        EXPECT_EQ(view->Rect(), c.expected) << static_cast<int>(c.position);
        view->Hide();
        // Read straight after Hide with no wait, so visibility has to change in the calling thread
        // and not in a task on the worker.
        EXPECT_TRUE(view->Rect().Empty());
        view->Show();
        EXPECT_EQ(view->Rect(), c.expected);
        // Destroying each view also keeps it out of the visible rectangles counted at the end of
        // the test, where just the custom and the full-width banner remain.
        view->Destroy();
        EXPECT_TRUE(view->Rect().Empty());
    }
    auto custom = sdk->CreateBannerView("b", AdSize::Banner(), 20, 30);
    custom->Load({});
    sdk->Worker().Advance(200ms);
    EXPECT_EQ(custom->Rect(), (ScreenRect{20, 30, 320, 50}));
    // A full-width banner spans the screen.
    auto full =
        sdk->CreateBannerView("b", sdk->AnchoredAdaptiveBannerSize(AdSize::kFullWidth), AdPosition::Bottom);
    full->Load({});
    sdk->Worker().Advance(200ms);
    EXPECT_EQ(full->Rect(), (ScreenRect{0, 850 - 59, 392, 59}));
    EXPECT_EQ(sdk->VisibleBannerRects().size(), 2u);
}

TEST_F(BannerTest, OneImpressionPerLoadedAdTheFirstTimeItIsVisible) {
    auto view = sdk->CreateBannerView("b", AdSize::Banner(), AdPosition::Bottom);
    view->SetEvents(Record(r));
    // Hiding before the load separates being loaded from being seen: the ad arrives, but its
    // impression has to wait for Show.
    view->Hide();
    view->Load({});
    sdk->Worker().Advance(200ms);
    EXPECT_EQ(r.Names(), std::vector<std::string>{"loaded"}) << "hidden: no impression yet";
    view->Show();
    view->Hide();
    view->Show();
    sdk->Worker().WaitIdle();
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"loaded", "impression", "paid 100"}));
    EXPECT_TRUE(r.AllOn(sdk->Worker().ThreadId()));
    // A new load is a new ad with its own impression.
    view->Load({});
    sdk->Worker().Advance(200ms);
    // The view was left visible, so the second ad adds loaded, impression and paid at once: 3 + 3
    // = 6.
    EXPECT_EQ(r.Names().size(), 6u);
}

TEST_F(BannerTest, ANewLoadReplacesOneInFlightAndADestroyedViewIsSilent) {
    auto view = sdk->CreateBannerView("b", AdSize::Banner(), AdPosition::Bottom);
    view->SetEvents(Record(r));
    view->Load({});
    // The first load would answer at 200 ms. The second starts at 100 ms and so answers at 300 ms,
    // which makes 200 ms the moment where a dropped answer shows as silence.
    sdk->Worker().Advance(100ms);
    view->Load({});
    sdk->Worker().Advance(100ms);
    EXPECT_TRUE(r.Names().empty()) << "the first answer is dropped";
    sdk->Worker().Advance(100ms);
    EXPECT_EQ(r.Names().front(), "loaded");
    // One loaded, one impression and one paid, so the replaced load added nothing of its own.
    EXPECT_EQ(r.Names().size(), 3u);

    auto gone = sdk->CreateBannerView("b", AdSize::Banner(), AdPosition::Top);
    gone->SetEvents(Record(silent));
    gone->Load({});
    gone->Destroy();
    // Well past the 200 ms at which the load in flight would have been answered.
    sdk->Worker().Advance(500ms);
    EXPECT_TRUE(silent.Names().empty());
    EXPECT_TRUE(std::static_pointer_cast<platform::SimulatedBannerView>(gone)->IsDestroyed());
}

TEST_F(BannerTest, ACollapsibleBannerCoversAThirdOfTheScreenUntilItCollapses) {
    auto view = sdk->CreateBannerView("c", AdSize::Banner(), AdPosition::Bottom);
    view->Load(AdRequest().AddExtra("collapsible", "bottom").AddExtra("npa", "1"));
    sdk->Worker().Advance(200ms);
    EXPECT_TRUE(view->IsCollapsible());
    // Expanded, the banner is a third of the screen high: 850 / 3 is 283 in whole units, so its
    // top is at 567. The x is (392 - 320) / 2 = 36 and does not change when it collapses.
    EXPECT_EQ(view->Rect(), (ScreenRect{36, 850 - 283, 320, 283}));
    sdk->Worker().Advance(1000ms);
    EXPECT_EQ(view->Rect(), (ScreenRect{36, 800, 320, 50}));

    auto plain = sdk->CreateBannerView("c", AdSize::Banner(), AdPosition::Bottom);
    // Asking with an unrecognised value leaves an ordinary banner; the presence of the key is not
    // enough.
    plain->Load(AdRequest().AddExtra("collapsible", "sideways"));
    sdk->Worker().Advance(200ms);
    EXPECT_FALSE(plain->IsCollapsible());
}

TEST_F(BannerTest, AFailedLoadLeavesNothingOnScreen) {
    // A queued result takes the place of the fill draw, which at a rate of 1.0 would have
    // succeeded.
    sdk->QueueLoadResult(platform::MobileAdFormat::Banner,
                         platform::AdError{platform::AdErrorCode::NoFill, "no"});
    auto view = sdk->CreateBannerView("b", AdSize::Banner(), AdPosition::Bottom);
    view->SetEvents(Record(r));
    view->Load({});
    sdk->Worker().Advance(200ms);
    EXPECT_EQ(r.Names(), std::vector<std::string>{"failed"});
    EXPECT_FALSE(view->IsLoaded());
    EXPECT_TRUE(view->Rect().Empty());
}

}  // namespace

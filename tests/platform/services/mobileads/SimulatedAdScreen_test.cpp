/*
 * Runs two simulated ad SDKs on an engine's clock and checks what the ad screen puts into the
 * scene. Both SDKs use Stepped time, so their latencies pass as the engine runs frames, and a test
 * reaches a given moment with RunSeconds, RunFrames or StepFrame. Results are then read from two
 * sides: scene objects found by name, such as AdOverlay and AdBanners, and callbacks that arrive
 * on an SDK thread and are kept under a lock. The last test builds the same setup through
 * SimulatedAdServices instead of the fixture.
 */
#include "services/mobileads/SimulatedAdScreen.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Application.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "platform/services/mobileads/EventRecorder.h"
#include "services/ServiceRegistry.h"
#include "services/mobileads/SimulatedAdServices.h"
#include "services/mobileads/SimulatedMobileAds.h"
#include "services/mediation/SimulatedMediationSdk.h"

namespace {

using namespace std::chrono_literals;
using platform::AppState;
using testsupport::EventRecorder;

// Keeps the pause notifications in the order they came, so a test can tell a pause followed by a
// resume from a single call.
class PauseProbe : public engine::Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class AdScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MobileAdsSettings s;
        s.appId = "app";
        // With Stepped time nothing happens in the SDK between frames, which makes the frame
        // counts in these tests repeatable.
        s.time = platform::SdkWorker::TimeMode::Stepped;
        s.initLatency = platform::LatencyRange::Fixed(100ms);
        s.loadLatency = platform::LatencyRange::Fixed(200ms);
        // A fill rate of 1.0 means loads are not refused by chance, and equal lower and upper
        // values leave the paid amount nothing to vary over.
        s.banner = s.interstitial = s.rewarded = {1.0, 10, 10};
        s.fullScreenOpenFor = 3000ms;
        ads = std::make_shared<platform::SimulatedMobileAds>(s);
        platform::MediationSettings m;
        m.time = platform::SdkWorker::TimeMode::Stepped;
        m.initLatency = platform::LatencyRange::Fixed(100ms);
        m.loadLatency = platform::LatencyRange::Fixed(200ms);
        m.banner.fillRate = 1.0;
        mediation = std::make_shared<platform::SimulatedMediationSdk>(m);
        screen = platform::SimulatedAdScreen::Install(engine, ads, mediation);
        ads->Initialize({});
        // 120 ms of engine time covers the 100 ms initialisation of the mobile ads SDK. The
        // mediation SDK is not started here; the banner test does that itself.
        engine.RunSeconds(0.12f);
    }
    // Both threads are stopped while the fixture's members still exist, since callbacks still
    // pending could otherwise touch them during destruction.
    void TearDown() override {
        ads->Worker().Stop();
        mediation->Worker().Stop();
    }
    std::shared_ptr<platform::IInterstitialAd> LoadInterstitial() {
        // The callback runs on the SDK's thread and may outlive this call, so it shares ownership
        // of the slot instead of referring to a local. The mutex guards the hand-over to the test
        // thread.
        auto slot = std::make_shared<std::pair<std::mutex, std::shared_ptr<platform::IInterstitialAd>>>();
        ads->LoadInterstitial(
            "unit", {},
            [slot](std::shared_ptr<platform::IInterstitialAd> ad, std::optional<platform::AdError>) {
                std::lock_guard lock(slot->first);
                slot->second = std::move(ad);
            });
        // 250 ms passes the fixed 200 ms load latency. If the load failed or gave no answer the
        // result is null, which callers check with ASSERT_TRUE.
        engine.RunSeconds(0.25f);
        std::lock_guard lock(slot->first);
        return slot->second;
    }

    EventRecorder r;  // outlives the SDKs, whose threads write to it
    engine::Engine engine;
    std::shared_ptr<platform::SimulatedMobileAds> ads;
    std::shared_ptr<platform::SimulatedMediationSdk> mediation;
    platform::SimulatedAdScreen* screen = nullptr;
};

TEST_F(AdScreenTest, TheSdkClocksFollowTheEnginesClock) {
    EXPECT_TRUE(ads->IsInitialized()) << "over 100 ms of engine time ran the initialisation";
    EXPECT_EQ(ads->Worker().Now(), mediation->Worker().Now());
    // The cast cuts off the fraction, so a product that lands just under a whole number would lose
    // a millisecond: 119.9999999 would give 119. The tiny addition lifts it to 120 before the cut.
    const auto engineMs =
        std::chrono::milliseconds(static_cast<long long>(engine.realTime() * 1000.0 + 1e-6));
    EXPECT_EQ(ads->Worker().Now(), engineMs);
}

TEST_F(AdScreenTest, AnOpenFullScreenAdIsAnOverlayThatItsCloseButtonCloses) {
    auto ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    platform::FullScreenAdEvents events;
    events.onClosed = [this] { r.Add("closed"); };
    ad->SetEvents(events);
    ad->Show();
    // The overlay is looked for after a frame has run, because showing an ad happens on the SDK's
    // stepped time and not inside Show.
    engine.StepFrame();
    engine::GameObject* overlay = engine::GameObject::Find("AdOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_GT(overlay->GetComponent<engine::Canvas>()->sortingOrder, 1000);
    engine::GameObject* close = engine::GameObject::Find("AdOverlay/CloseButton");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->GetComponent<engine::Button>()->Click());
    // The click is followed by frames so that the stepped worker can raise onClosed and the screen
    // can take its overlay out of the scene.
    engine.RunFrames(2);
    EXPECT_EQ(r.Names(), std::vector<std::string>{"closed"});
    EXPECT_FALSE(ads->IsFullScreenAdOpen());
    EXPECT_FALSE(engine::GameObject::Find("AdOverlay"));
}

// As on a phone whose ad takes the screen: the game reads everything as released, and a finger
// reaches only the ad (its close button, through the same touch path as any button).
TEST_F(AdScreenTest, WhileAFullScreenAdShowsTheGameGetsNoInput) {
    // Set before the ad opens, so the zero readings further down come from the overlay holding
    // input back and not from an absence of input.
    engine::Input::SetKey("w", true);
    engine::Input::SetAxis("Vertical", 1.0f);
    auto ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    ad->Show();
    engine.StepFrame();
    ASSERT_TRUE(engine::GameObject::Find("AdOverlay"));
    auto touch = [](engine::TouchPhase phase) {
        engine::Touch t;
        // 20 units in from the far end of both axes, a point that falls on the close button.
        t.position = {static_cast<float>(engine::Screen::width) - 20, static_cast<float>(engine::Screen::height) - 20};
        t.phase = phase;
        engine::Input::SetTouches({t});
    };
    touch(engine::TouchPhase::Began);
    EXPECT_FALSE(engine::Input::GetKey("w"));
    EXPECT_EQ(engine::Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    // A frame between Began and Ended lets the UI see the press before the release; a button needs
    // both to count a tap.
    engine.StepFrame();
    touch(engine::TouchPhase::Ended);
    engine.RunFrames(3);
    EXPECT_FALSE(ads->IsFullScreenAdOpen());
    EXPECT_FALSE(engine::GameObject::Find("AdOverlay"));
    EXPECT_TRUE(engine::Input::GetKey("w"));  // still held: the game sees it again
    EXPECT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
}

TEST_F(AdScreenTest, TheOverlayGoesByItselfWhenTheAdsTimeIsUp) {
    auto ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    ad->Show();
    // The ad stays open for 3000 ms. After 2.9 s it must still be there, and 0.2 s more brings the
    // total to 3.1 s.
    engine.RunSeconds(2.9f);
    EXPECT_TRUE(engine::GameObject::Find("AdOverlay"));
    engine.RunSeconds(0.2f);
    EXPECT_FALSE(engine::GameObject::Find("AdOverlay"));
}

TEST_F(AdScreenTest, EachVisibleBannerIsAnObjectCoveringItsShareOfTheScreen) {
    auto banner = ads->CreateBannerView("b", ads->AnchoredAdaptiveBannerSize(platform::AdSize::kFullWidth),
                                        platform::AdPosition::Bottom);
    banner->Load({});
    engine.RunSeconds(0.25f);
    engine::GameObject* go = engine::GameObject::Find("AdBanners/Banner");
    ASSERT_TRUE(go);
    auto* rt = go->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.0f);
    // The banner is 59 units tall on a screen of 850 and sits at the bottom, so its anchors span
    // from 0 to 59 / 850, about 0.069 of the height.
    EXPECT_FLOAT_EQ(rt->anchorMax.y, 59.0f / 850.0f);

    platform::MediationConfig config;
    config.applicationIdAndroid = "m";
    config.bannerIdAndroid = "z";
    mediation->Start(config);
    // Passes the mediation SDK's own 100 ms initialisation before a banner is asked of it.
    engine.RunSeconds(0.1f);
    mediation->LoadBanner(20, 20, true);
    engine.RunSeconds(0.25f);
    EXPECT_TRUE(engine::GameObject::Find("AdBanners/MediationBanner"));

    banner->Hide();
    mediation->HideBanner();
    engine.RunFrames(2);
    // The search is for the parent, not for one banner: with neither SDK showing a banner the
    // container itself has to be gone.
    EXPECT_FALSE(engine::GameObject::Find("AdBanners"));
}

TEST_F(AdScreenTest, LeavingAndReturningTellsTheNotifierAndEveryComponent) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
    ads->AppStateNotifier().Subscribe([this](AppState s) { r.Add(platform::AppStateName(s)); });
    // Both changes come before a single frame, so this also shows that a quick leave and return is
    // delivered as two events and not merged into none.
    screen->SetAppState(AppState::Background);
    screen->SetAppState(AppState::Foreground);
    engine.StepFrame();
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"Background", "Foreground"}));
    EXPECT_TRUE(r.AllOn(ads->Worker().ThreadId()));
}

TEST(AdServicesTest, AHeadlessRunGetsSteppedSdksInTheRegistryAndOnTheScreen) {
    engine::Engine engine;
    auto services = platform::SimulatedAdServices::Install(engine, 42, true, "app");
    EXPECT_EQ(platform::ServiceRegistry::Get<platform::IMobileAds>(), services.mobileAds);
    EXPECT_EQ(platform::ServiceRegistry::Get<platform::IMediationSdk>(), services.mediation);
    EXPECT_EQ(engine.GetSystem<platform::SimulatedAdScreen>(), services.screen);
    EXPECT_EQ(services.mobileAds->Worker().Mode(), platform::SdkWorker::TimeMode::Stepped);
    EXPECT_EQ(services.mediation->Worker().Mode(), platform::SdkWorker::TimeMode::Stepped);
    services.SetAppState(AppState::Background);
    EXPECT_EQ(services.mobileAds->AppStates().Current(), AppState::Background);
    // The registry is reached through static calls, so services registered here would otherwise
    // stay registered for later tests in the process.
    platform::ServiceRegistry::Reset();
}

}  // namespace

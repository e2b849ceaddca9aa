#pragma once
// A kit scene for the ad manager's tests: the manager with its spinner and both network adapters,
// and the SDK stand-ins on their own threads in manual time, so every answer comes when a test
// moves that SDK's clock and reaches the game only through the dispatcher.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"
#include "monetization/AMRDemoScript.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdSpinner.h"
#include "monetization/AdsManager.h"
#include "monetization/ThreadDispatcher.h"
#include "services/ServiceRegistry.h"
#include "services/mobileads/SimulatedMobileAds.h"
#include "services/analytics/IAnalyticsMessaging.h"
#include "services/analytics/IAppAnalytics.h"
#include "services/analytics/IAttribution.h"
#include "services/analytics/SimulatedAppAnalytics.h"
#include "services/analytics/SimulatedAttribution.h"
#include "services/android/SimulatedAndroidBridge.h"
#include "services/connectivity/HttpConnectivity.h"
#include "services/mediation/SimulatedMediationSdk.h"

namespace kit_test {

using namespace std::chrono_literals;
using engine::GameObject;

inline constexpr std::chrono::milliseconds kSdkLatency = 500ms;

// The connectivity service with a handle on its probes, so a test can wait for the service's
// thread to answer instead of guessing how many frames that takes.
class WatchedConnectivity final : public platform::IConnectivity {
public:
    explicit WatchedConnectivity(std::shared_ptr<platform::IConnectivity> inner) : inner_(std::move(inner)) {}
    platform::NetworkReachability Reachability() const override { return inner_->Reachability(); }
    std::shared_future<platform::ProbeResult> Probe(
        std::function<void(const platform::ProbeResult&)> onDone) override {
        auto f = inner_->Probe(std::move(onDone));
        std::lock_guard lock(mutex_);
        probes_.push_back(f);
        return f;
    }
    void SetMode(platform::NetworkMode mode) override { inner_->SetMode(mode); }
    platform::NetworkMode Mode() const override { return inner_->Mode(); }
    void SetProbeUrl(std::string url) override { inner_->SetProbeUrl(std::move(url)); }
    std::string ProbeUrl() const override { return inner_->ProbeUrl(); }
    void SetProbeTimeout(std::chrono::milliseconds t) override { inner_->SetProbeTimeout(t); }
    std::chrono::milliseconds ProbeTimeout() const override { return inner_->ProbeTimeout(); }

    // Waits (bounded) until every probe started so far has answered.
    bool WaitForProbes(std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::vector<std::shared_future<platform::ProbeResult>> probes;
        {
            std::lock_guard lock(mutex_);
            probes = probes_;
        }
        for (auto& f : probes)
            if (f.wait_for(limit) != std::future_status::ready) return false;
        return true;
    }

private:
    std::shared_ptr<platform::IConnectivity> inner_;
    std::mutex mutex_;
    std::vector<std::shared_future<platform::ProbeResult>> probes_;
};

class AdsManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        engine::trace::StartCapture();
        engine::Debug::StartCapture();

        platform::MediationSettings ms;
        ms.time = platform::SdkWorker::TimeMode::Manual;
        ms.initLatency = platform::LatencyRange::Fixed(kSdkLatency);
        ms.loadLatency = platform::LatencyRange::Fixed(kSdkLatency);
        ms.banner.fillRate = ms.interstitial.fillRate = ms.rewardedVideo.fillRate = 1.0;
        mediation = std::make_shared<platform::SimulatedMediationSdk>(ms);

        platform::MobileAdsSettings as;
        as.appId = "test-app";
        as.time = platform::SdkWorker::TimeMode::Manual;
        as.initLatency = platform::LatencyRange::Fixed(kSdkLatency);
        as.loadLatency = platform::LatencyRange::Fixed(kSdkLatency);
        as.banner.fillRate = as.mrec.fillRate = as.interstitial.fillRate = as.rewarded.fillRate =
            as.appOpen.fillRate = 1.0;
        as.fullScreenOpenFor = std::chrono::hours(1);  // closed by the tests
        mobileAds = std::make_shared<platform::SimulatedMobileAds>(as);

        connectivity = std::make_shared<WatchedConnectivity>(std::make_shared<platform::HttpConnectivity>());
        platform::AndroidBridgeSettings bs;
        bs.echoDeviceLog = false;
        bs.advertisingId = "ad-id-1234";
        android = std::make_shared<platform::SimulatedAndroidBridge>(bs);

        using platform::ServiceRegistry;
        ServiceRegistry::Provide<platform::IMediationSdk>(mediation);
        ServiceRegistry::Provide<platform::IMobileAds>(mobileAds);
        ServiceRegistry::Provide<platform::IConnectivity>(connectivity);
        ServiceRegistry::Provide<platform::IAndroidBridge>(android);
        ServiceRegistry::Provide<platform::IAppAnalytics>(
            std::make_shared<platform::SimulatedAppAnalytics>());
        ServiceRegistry::Provide<platform::IAttribution>(std::make_shared<platform::SimulatedAttribution>());

        auto kit = [this](engine::Scene&, std::string*) {
            BuildKit();
            menu = GameObject::Create("Menu");
            return true;
        };
        auto other = [](engine::Scene&, std::string*) {
            GameObject::Create("OtherRoot");
            return true;
        };
        engine::SceneManager::SetBuildList({{"Kit", kit}, {"Other", other}});
        engine::PlayerPrefs::SetInt("UseLogs", 1);  // the manager switches the engine's logger by it
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();  // Start: the dispatcher exists and game time is past 0
        ASSERT_TRUE(game::ThreadDispatcher::isInitialized());
    }

    void TearDown() override {
        // Stop the SDK threads before the scene goes, so nothing posts into a dying engine.
        mediation->Worker().Stop();
        mobileAds->Worker().Stop();
        platform::ServiceRegistry::Reset();
        engine::trace::StopCapture();
        engine::Debug::StopCapture();
        engine::Debug::SetEnabled(true);
    }

    // Override to change scene fields before Awake.
    virtual void Configure(game::AdsManager&) {}

    void BuildKit() {
        auto* root = GameObject::Create("AdsManager");
        auto* spinnerGo = GameObject::Create("Spinner");
        spinnerGo->transform()->SetParent(root->transform());
        spinnerGo->SetActive(false);
        auto* bg = GameObject::Create("Bg");
        bg->transform()->SetParent(spinnerGo->transform());
        bg->SetActive(false);
        auto* bar = GameObject::Create("Bar");
        bar->transform()->SetParent(spinnerGo->transform());
        auto* image = bar->AddComponent<engine::Image>();
        spinner = spinnerGo->AddComponent<game::AdSpinner>();
        spinner->bg.reset(bg);
        spinner->loadingBar.reset(image);

        auto* admobGo = GameObject::Create("Admob");
        admobGo->transform()->SetParent(root->transform());
        admob = admobGo->AddComponent<game::AdNetworkAdmob>();
        auto* admostGo = GameObject::Create("Admost");
        admostGo->transform()->SetParent(root->transform());
        admost = admostGo->AddComponent<game::AMRDemoScript>();
        admost->set_enabled(false);  // the start-up sequence enables it
        admost->ApplicationIdAndroid = "mediation-app";
        admost->BannerIdAndroid = "zone-banner";
        admost->InterstitialIdAndroid = "zone-interstitial";
        admost->RewardedVideoIdAndroid = "zone-rewarded";

        manager = root->AddComponent<game::AdsManager>();
        manager->Admob.reset(admob);
        manager->Admost.reset(admost);
        manager->AdsSpinner.reset(spinner);
        manager->PrivacyPolicy = "https://example.org/privacy";
        Configure(*manager);
    }

    // --- driving the SDKs (each Advance runs what falls due on that SDK's own thread) ---
    void AdvanceMediation(std::chrono::milliseconds by = kSdkLatency) { mediation->Worker().Advance(by); }
    void AdvanceMobileAds(std::chrono::milliseconds by = kSdkLatency) { mobileAds->Worker().Advance(by); }
    // Frames until the dispatcher has nothing left and pred holds.
    bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 2000) {
        return engine.RunUntil(pred, maxFrames);
    }
    void Frames(int n) { engine.RunFrames(n); }
    void Seconds(float s) { engine.RunSeconds(s); }

    // Starts the mediation network as the start-up sequence does and waits until it answers.
    void StartMediation() {
        admost->set_enabled(true);
        engine.StepFrame();  // its Start starts the SDK
        AdvanceMediation();
        ASSERT_TRUE(mediation->IsInitialized());
        manager->InstallAdmostBannerHandlers();
        Frames(2);
    }
    // The mediation network holds a loaded interstitial or rewarded video.
    void LoadMediationInterstitial() {
        mediation->LoadInterstitial();
        AdvanceMediation();
        ASSERT_TRUE(mediation->IsInterstitialReady());
        Frames(1);
    }
    void LoadMediationVideo() {
        mediation->LoadRewardedVideo();
        AdvanceMediation();
        ASSERT_TRUE(mediation->IsRewardedVideoReady());
        Frames(1);
    }
    // Starts the mobile-ads network; its first loads (rewarded, interstitial, app-open) answer too.
    void StartMobileAds() {
        admob->Initialize();
        AdvanceMobileAds();  // initialisation completes on the SDK's thread
        ASSERT_TRUE(FramesUntil([&] { return admob->IsInitialized(); }, 10));
        AdvanceMobileAds();  // the first loads answer
        Frames(2);
    }

    // The app goes to the background and comes back; the notifier reports both on the SDK's thread.
    void ReturnToForeground() {
        mobileAds->AppStates().SetAppState(platform::AppState::Background);
        mobileAds->AppStates().SetAppState(platform::AppState::Foreground);
        AdvanceMobileAds(0ms);
    }

    // The connectivity answer of a rewarded request has come back to the main thread.
    void AnswerProbes() {
        ASSERT_TRUE(connectivity->WaitForProbes());
        engine.StepFrame();  // the check reads the answer in the next frame
    }

    bool SpinnerActive() const { return spinner->gameObject()->activeSelf(); }
    // Frames until the spinner closes; the number of frames it took, or -1.
    int FramesUntilSpinnerCloses(int maxFrames = 2000) {
        for (int i = 1; i <= maxFrames; ++i) {
            engine.StepFrame();
            if (!SpinnerActive()) return i;
        }
        return -1;
    }
    int Calls(const std::string& name) const {
        int n = 0;
        for (const auto& c : mediation->Calls()) n += c == name;
        return n;
    }
    size_t Count(std::string_view kind) const { return engine::trace::Captured(kind).size(); }
    std::vector<std::string> Toasts(bool* lastLong = nullptr) const {
        std::vector<std::string> out;
        for (const auto& t : engine::trace::Captured("toast")) {
            out.push_back(t["text"]);
            if (lastLong) *lastLong = t["long"];
        }
        return out;
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> out;
        for (const auto& t : engine::trace::Captured("design_event")) out.push_back(t["id"]);
        return out;
    }

    // The reward arrives from the mobile-ads SDK's thread, as a close or an earned reward would.
    void InvokeRewardFromAnotherThread() {
        std::thread t(
            [] { game::ThreadDispatcher::Enqueue([] { game::AdsManager::Instance()->InvokeReward(); }); });
        t.join();
    }

    std::shared_ptr<platform::SimulatedMediationSdk> mediation;
    std::shared_ptr<platform::SimulatedMobileAds> mobileAds;
    std::shared_ptr<WatchedConnectivity> connectivity;
    std::shared_ptr<platform::SimulatedAndroidBridge> android;
    engine::Engine engine;
    game::AdsManager* manager = nullptr;
    game::AdSpinner* spinner = nullptr;
    game::AdNetworkAdmob* admob = nullptr;
    game::AMRDemoScript* admost = nullptr;
    GameObject* menu = nullptr;
};

}  // namespace kit_test

#pragma once
// Stand-in for the ad-mediation SDK: initialises after a latency, loads after a latency with a
// seeded fill rate, shows full-screen ads that stay open for a while, and raises every event on its
// own worker thread. Status changes follow the load cycle (loading, then ready or failed); showing
// and dismissal have their own events. The methods after the interface are hooks for tests and the front end.
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/mobileads/ScreenRect.h"
#include "services/SdkWorker.h"
#include "services/SeededRandom.h"
#include "services/mediation/IMediationSdk.h"
#include "services/mediation/MediationAdFormat.h"
#include "services/mediation/MediationAdState.h"
#include "services/mediation/MediationSettings.h"

namespace platform {

class SimulatedMediationSdk final : public IMediationSdk {
public:
    explicit SimulatedMediationSdk(MediationSettings settings = {});
    ~SimulatedMediationSdk() override;

    void Start(const MediationConfig& config) override;
    bool IsStarted() const override;
    bool IsInitialized() const override;
    void SetCallbacks(MediationCallbacks callbacks) override;

    void OnPause() override;
    void OnStop() override;
    void OnStart() override;
    void OnResume() override;
    void OnDestroy() override;

    void LoadBanner(MediationBannerAnchor anchor, bool autoShow) override;
    void LoadBanner(int x, int y, bool autoShow) override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    bool IsInterstitialReady() const override;
    bool IsInterstitialLoading() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;

    bool IsRewardedVideoReady() const override;
    bool IsRewardedVideoLoading() const override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;

    bool IsOfferWallReady() const override;
    void LoadOfferWall() override;
    void ShowOfferWall() override;
    void SpendVirtualCurrency() override;

    void StartTestSuite(const std::vector<std::string>& zoneIds) override;

    // --- hooks ---
    SdkWorker& Worker() { return worker_; }
    // The configuration the SDK was started with (none before Start).
    std::optional<MediationConfig> Config() const;
    // The next load of format answers with this instead of the fill rate (nullopt: an ad).
    void QueueLoadResult(MediationAdFormat format, std::optional<std::string> error);
    // Loads that reached the SDK (not those it ignored because one was ready or in flight).
    int LoadCount(MediationAdFormat format) const;
    MediationAdState State(MediationAdFormat format) const;
    // Every call of the game into the SDK, by name, in order ("LoadInterstitial", "OnPause", ...).
    std::vector<std::string> Calls() const;
    std::vector<std::string> TestSuiteZones() const;
    bool IsFullScreenAdOpen() const;
    // The user closes the open interstitial or rewarded video; a video completes only when watched to the
    // end.
    bool CloseOpenAd(bool watchedToEnd = true);
    bool IsBannerVisible() const;
    // The banner's screen area: empty unless loaded and visible.
    ScreenRect BannerRect() const;
    // Raises an event of the test's choosing on the SDK's thread, with the handlers of that moment.
    void Raise(std::function<void(const MediationCallbacks&)> event);
    // A status change of its own, as the SDK raises them when an ad expires or a network re-mediates.
    void RaiseStatusChange(MediationAdFormat format, MediationAdState state);

private:
    struct FullScreen {
        MediationAdState state = MediationAdState::Idle;
        unsigned generation = 0;
        MediationAdRecord record;
        double ecpm = 0;
        bool watched = false;
    };
    struct Plan {
        std::chrono::milliseconds latency{0};
        std::optional<std::string> error;
        MediationAdRecord record;
        double ecpm = 0;
    };

    Plan PlanLoadLocked(MediationAdFormat format, bool reachable);
    const MediationFormatSimulation& Simulation(MediationAdFormat format) const;
    std::string ZoneLocked(MediationAdFormat format) const;
    bool Reachable() const;
    void RecordCall(std::string name);
    FullScreen& Slot(MediationAdFormat format);
    void LoadFullScreen(MediationAdFormat format);
    void ShowFullScreen(MediationAdFormat format);
    void FinishFullScreen(MediationAdFormat format, unsigned generation, bool watchedToEnd);
    void StartBannerLoad(bool anchored, MediationBannerAnchor anchor, int x, int y, bool autoShow);

    const MediationSettings settings_;
    mutable std::mutex mutex_;
    SeededRandom random_;
    std::optional<MediationConfig> config_;
    bool initialized_ = false;
    bool destroyed_ = false;
    MediationCallbacks callbacks_;
    std::map<MediationAdFormat, std::deque<std::optional<std::string>>> scripted_;
    std::map<MediationAdFormat, int> loads_;
    std::vector<std::string> calls_;
    std::vector<std::string> testSuiteZones_;

    FullScreen interstitial_;
    FullScreen rewarded_;
    std::optional<MediationAdFormat> open_;

    unsigned bannerGeneration_ = 0;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    bool bannerImpressionDone_ = false;
    bool bannerAnchored_ = true;
    MediationBannerAnchor bannerAnchor_ = MediationBannerAnchor::Bottom;
    int bannerX_ = 0;
    int bannerY_ = 0;
    MediationAdRecord bannerRecord_;

    bool offerWallReady_ = false;
    bool offerWallLoading_ = false;
    double virtualCurrencyEarned_ = 0;

    // Last: stopped and joined first, while everything above still lives.
    SdkWorker worker_;
};

}  // namespace platform

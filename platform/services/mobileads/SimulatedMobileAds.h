#pragma once
// Stand-in for the mobile-ads SDK: initialises after a latency, loads ads after a latency with a
// seeded fill rate, and shows full-screen ads that stay open for a while. Every callback comes from
// its own worker thread. The methods after the interface are hooks for tests and the desktop front end.
#include <memory>

#include "services/mobileads/IMobileAds.h"
#include "services/mobileads/MobileAdsRuntime.h"
#include "services/mobileads/MobileAdsSettings.h"
#include "services/mobileads/SimulatedAppStateNotifier.h"
#include "services/mobileads/SimulatedBannerView.h"

namespace platform {

class SimulatedMobileAds final : public IMobileAds {
public:
    explicit SimulatedMobileAds(MobileAdsSettings settings = {});
    ~SimulatedMobileAds() override;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    RequestConfiguration GetRequestConfiguration() const override;
    void SetPauseAppOnBackground(bool pause) override;
    void SetRaiseEventsOnMainThread(bool raise) override;
    IAppStateNotifier& AppStateNotifier() override { return notifier_; }
    AdSize AnchoredAdaptiveBannerSize(int width) const override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                  AdPosition position) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size, int x,
                                                  int y) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          AdLoadCallback<IInterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                      AdLoadCallback<IRewardedAd> onLoaded) override;
    void LoadAppOpen(const std::string& adUnitId, const AdRequest& request,
                     AdLoadCallback<IAppOpenAd> onLoaded) override;

    // --- hooks ---
    // The SDK's thread and clock: Advance moves manual time, WaitIdle lets due callbacks finish.
    SdkWorker& Worker() { return runtime_->Worker(); }
    SimulatedAppStateNotifier& AppStates() { return notifier_; }
    bool IsInitialized() const { return runtime_->IsInitialized(); }
    // The next load of format answers with this instead of the fill rate (nullopt: an ad).
    void QueueLoadResult(MobileAdFormat format, std::optional<AdError> result);
    std::vector<RecordedAdRequest> Requests() const { return runtime_->Requests(); }
    bool IsFullScreenAdOpen() const { return runtime_->HasOpenAd(); }
    std::optional<MobileAdFormat> OpenAdFormat() const { return runtime_->OpenFormat(); }
    // The user closes the open full-screen ad; a rewarded ad rewards only when watched to the end.
    bool CloseOpenAd(bool watchedToEnd = true);
    std::vector<std::shared_ptr<SimulatedBannerView>> Banners() const { return runtime_->Banners(); }
    std::vector<ScreenRect> VisibleBannerRects() const;
    void SetScreenSize(int width, int height) { runtime_->SetScreenSize(width, height); }
    std::pair<int, int> ScreenSize() const { return runtime_->ScreenSize(); }
    bool PauseAppOnBackground() const;
    bool RaiseEventsOnMainThread() const;

private:
    template <class Ad, class Concrete>
    void LoadFullScreen(MobileAdFormat format, const std::string& adUnitId, const AdRequest& request,
                        AdLoadCallback<Ad> onLoaded);
    std::shared_ptr<IBannerView> MakeBanner(const std::string& adUnitId, AdSize size, AdPosition position,
                                            int x, int y);

    std::shared_ptr<MobileAdsRuntime> runtime_;
    SimulatedAppStateNotifier notifier_;
    mutable std::mutex mutex_;
    bool pauseAppOnBackground_ = false;
    bool raiseEventsOnMainThread_ = true;
};

}  // namespace platform

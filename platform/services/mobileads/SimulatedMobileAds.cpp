/*
 * Puts the SDK interface on top of a shared MobileAdsRuntime, which holds the ad state and the
 * worker thread. Loads and initialisation ask the runtime for an outcome and a latency at the
 * call, then deliver the result from the worker once the latency has passed. A loaded full-screen
 * ad is a thin object around a new FullScreenAdSession, while banners are created at once and
 * tracked by the runtime. The object's own mutex_ guards just the two flags for pausing and event
 * threading.
 */
#include "services/mobileads/SimulatedMobileAds.h"

#include <type_traits>

#include "engine/core/Debug.h"
#include "services/mobileads/SimulatedFullScreenAd.h"

namespace platform {

SimulatedMobileAds::SimulatedMobileAds(MobileAdsSettings settings)
    : runtime_(std::make_shared<MobileAdsRuntime>(std::move(settings))), notifier_(*runtime_) {}

SimulatedMobileAds::~SimulatedMobileAds() {
    // No callback may outlive the SDK object, nor run while its members are torn down.
    runtime_->Worker().Stop();
}

// BeginInitialization decides between three cases: true means this call must schedule the
// completion after latency; false with done set means the status is already known; false without
// it means nothing is queued here. An empty application id is logged but does not stop the start.
void SimulatedMobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    std::chrono::milliseconds latency{0};
    std::optional<InitializationStatus> done;
    if (runtime_->Settings().appId.empty())
        engine::Debug::LogError("MobileAdsSdk: no application id is configured; ads will not load");
    if (runtime_->BeginInitialization(onComplete, latency, done)) {
        // A raw pointer is enough, as the destructor stops the worker before runtime_ is released.
        // A shared one in the task could leave the worker's own queue holding the runtime alive.
        MobileAdsRuntime* rt = runtime_.get();
        runtime_->Worker().PostAfter(latency, [rt] { rt->CompleteInitialization(); });
    } else if (done && onComplete) {
        // Posted rather than called directly, so the caller gets its answer on the worker thread
        // in this case too.
        runtime_->Worker().Post([onComplete, status = *done] { onComplete(status); });
    }
}

void SimulatedMobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    runtime_->SetRequestConfiguration(configuration);
}

RequestConfiguration SimulatedMobileAds::GetRequestConfiguration() const {
    return runtime_->GetRequestConfiguration();
}

// The flag is only stored here and read back through PauseAppOnBackground; no other step in this
// class depends on it.
void SimulatedMobileAds::SetPauseAppOnBackground(bool pause) {
    std::lock_guard lock(mutex_);
    pauseAppOnBackground_ = pause;
}

void SimulatedMobileAds::SetRaiseEventsOnMainThread(bool raise) {
    std::lock_guard lock(mutex_);
    raiseEventsOnMainThread_ = raise;
}

bool SimulatedMobileAds::PauseAppOnBackground() const {
    std::lock_guard lock(mutex_);
    return pauseAppOnBackground_;
}

bool SimulatedMobileAds::RaiseEventsOnMainThread() const {
    std::lock_guard lock(mutex_);
    return raiseEventsOnMainThread_;
}

AdSize SimulatedMobileAds::AnchoredAdaptiveBannerSize(int width) const {
    return runtime_->AnchoredAdaptiveSize(width);
}

// Shared by both CreateBannerView overloads. The banner is tracked before it is returned, so the
// runtime's banner list, and with it VisibleBannerRects, can include it.
std::shared_ptr<IBannerView> SimulatedMobileAds::MakeBanner(const std::string& adUnitId, AdSize size,
                                                            AdPosition position, int x, int y) {
    auto banner = std::make_shared<SimulatedBannerView>(runtime_, adUnitId, size, position, x, y);
    runtime_->TrackBanner(banner);
    return banner;
}

std::shared_ptr<IBannerView> SimulatedMobileAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                  AdPosition position) {
    // The offsets are zero because the position places the banner; the other overload passes
    // Custom with real coordinates.
    return MakeBanner(adUnitId, size, position, 0, 0);
}

std::shared_ptr<IBannerView> SimulatedMobileAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                  int x, int y) {
    return MakeBanner(adUnitId, size, AdPosition::Custom, x, y);
}

// Common path of the three full-screen loads. The callback gets either a null ad with an error or
// an ad with no error. Concrete appears in no parameter, so callers must name it explicitly.
template <class Ad, class Concrete>
void SimulatedMobileAds::LoadFullScreen(MobileAdFormat format, const std::string& adUnitId,
                                        const AdRequest& request, AdLoadCallback<Ad> onLoaded) {
    // The outcome is fixed now, not at delivery, so a result queued after this call cannot change
    // this load.
    auto plan = runtime_->PlanLoad(format, adUnitId, request);
    std::weak_ptr<MobileAdsRuntime> weak = runtime_;
    MobileAdsRuntime* rt = runtime_.get();
    rt->Worker().PostAfter(plan.latency, [weak, rt, format, adUnitId, plan, onLoaded] {
        // Without a callback nobody could receive the ad, so none is built.
        if (!onLoaded) return;
        if (plan.error) return onLoaded(nullptr, plan.error);
        AdReward reward = rt->Settings().reward;
        // The load time is taken at delivery, so the latency does not use up the ad's life:
        // requested at 0 ms and delivered at 300 ms, it ages from 300 ms.
        auto session = std::make_shared<FullScreenAdSession>(weak, format, adUnitId, plan.value, reward,
                                                             rt->Worker().Now());
        std::shared_ptr<Ad> ad;
        // The rewarded ad keeps its own copy of the reward to answer Reward(), equal to the one
        // the session pays out; the other two formats have no such constructor argument.
        if constexpr (std::is_same_v<Concrete, SimulatedRewardedAd>)
            ad = std::make_shared<Concrete>(session, reward);
        else
            ad = std::make_shared<Concrete>(session);
        onLoaded(std::move(ad), std::nullopt);
    });
}

void SimulatedMobileAds::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          AdLoadCallback<IInterstitialAd> onLoaded) {
    LoadFullScreen<IInterstitialAd, SimulatedInterstitialAd>(MobileAdFormat::Interstitial, adUnitId, request,
                                                             std::move(onLoaded));
}

void SimulatedMobileAds::LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                                      AdLoadCallback<IRewardedAd> onLoaded) {
    LoadFullScreen<IRewardedAd, SimulatedRewardedAd>(MobileAdFormat::Rewarded, adUnitId, request,
                                                     std::move(onLoaded));
}

void SimulatedMobileAds::LoadAppOpen(const std::string& adUnitId, const AdRequest& request,
                                     AdLoadCallback<IAppOpenAd> onLoaded) {
    LoadFullScreen<IAppOpenAd, SimulatedAppOpenAd>(MobileAdFormat::AppOpen, adUnitId, request,
                                                   std::move(onLoaded));
}

void SimulatedMobileAds::QueueLoadResult(MobileAdFormat format, std::optional<AdError> result) {
    runtime_->QueueLoadResult(format, std::move(result));
}

// Takes the ad out of the runtime's slot first, then finishes it. Finish only queues its
// callbacks, so true can be returned before the reward and closed events have run.
bool SimulatedMobileAds::CloseOpenAd(bool watchedToEnd) {
    auto open = runtime_->TakeOpen();
    if (!open) return false;
    open->Finish(watchedToEnd);
    return true;
}

std::vector<ScreenRect> SimulatedMobileAds::VisibleBannerRects() const {
    std::vector<ScreenRect> rects;
    // Banners with an empty rectangle are left out, so the result can be shorter than the banner
    // list.
    for (const auto& b : runtime_->Banners())
        if (auto r = b->Rect(); !r.Empty()) rects.push_back(r);
    return rects;
}

}  // namespace platform

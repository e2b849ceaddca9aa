#pragma once
// The mobile-ads SDK. Every callback and event arrives on the SDK's own thread, never the caller's.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/mobileads/AdError.h"
#include "services/mobileads/AdPosition.h"
#include "services/mobileads/AdRequest.h"
#include "services/mobileads/AdSize.h"
#include "services/mobileads/IAppOpenAd.h"
#include "services/mobileads/IAppStateNotifier.h"
#include "services/mobileads/IBannerView.h"
#include "services/mobileads/IInterstitialAd.h"
#include "services/mobileads/IRewardedAd.h"
#include "services/mobileads/InitializationStatus.h"
#include "services/mobileads/RequestConfiguration.h"

namespace platform {

// Exactly one of ad and error is set.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class IMobileAds {
public:
    virtual ~IMobileAds() = default;

    // Calls onComplete once initialisation has finished (at once, on the SDK thread, when it already has).
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual RequestConfiguration GetRequestConfiguration() const = 0;
    // An option of the SDK's other platform; accepted and kept, without effect here.
    virtual void SetPauseAppOnBackground(bool pause) = 0;
    // This SDK never relays events to a main thread of its own: they always arrive on its thread,
    // whatever is set here, and it creates no relay object.
    virtual void SetRaiseEventsOnMainThread(bool raise) = 0;

    virtual IAppStateNotifier& AppStateNotifier() = 0;

    // The anchored adaptive size for the current orientation; width may be AdSize::kFullWidth.
    virtual AdSize AnchoredAdaptiveBannerSize(int width) const = 0;
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) = 0;
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size, int x,
                                                          int y) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<IInterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              AdLoadCallback<IRewardedAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& adUnitId, const AdRequest& request,
                             AdLoadCallback<IAppOpenAd> onLoaded) = 0;
};

}  // namespace platform

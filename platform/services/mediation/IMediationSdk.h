#pragma once
// The ad-mediation SDK. Loads and shows return at once; results come back as events on the SDK's
// own thread (see MediationCallbacks). Found through the service registry.
#include <string>
#include <vector>

#include "services/mediation/MediationBannerAnchor.h"
#include "services/mediation/MediationCallbacks.h"
#include "services/mediation/MediationConfig.h"

namespace platform {

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    // The first call starts the SDK; it reports itself initialised a little later. Later calls do nothing.
    virtual void Start(const MediationConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual bool IsInitialized() const = 0;
    // Replaces every handler at once (the empty ones included).
    virtual void SetCallbacks(MediationCallbacks callbacks) = 0;

    // App lifecycle.
    virtual void OnPause() = 0;
    virtual void OnStop() = 0;
    virtual void OnStart() = 0;
    virtual void OnResume() = 0;
    virtual void OnDestroy() = 0;

    // One banner at a time: a new load replaces the banner and any load in flight.
    virtual void LoadBanner(MediationBannerAnchor anchor, bool autoShow) = 0;
    virtual void LoadBanner(int x, int y, bool autoShow) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsInterstitialLoading() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual bool IsRewardedVideoLoading() const = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual bool IsOfferWallReady() const = 0;
    virtual void LoadOfferWall() = 0;
    virtual void ShowOfferWall() = 0;
    virtual void SpendVirtualCurrency() = 0;

    virtual void StartTestSuite(const std::vector<std::string>& zoneIds) = 0;
};

}  // namespace platform

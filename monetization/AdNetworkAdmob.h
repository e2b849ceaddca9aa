/*
 * Holds a shared handle for each ad format beside the unit id it is requested with, and offers the
 * ad manager the entry points that show, hide, request and destroy them. Banner, collapsible
 * banner and MREC go through the same two helpers, ShowView and LoadView, which take the view slot
 * and the handlers as arguments; the full-screen formats have templates of their own for the ready
 * check and for keeping a loaded ad. The ad manager calls Initialize only after the consent
 * decision has been forwarded, and turns to the interstitial and rewarded ads here when the
 * mediation network has none ready.
 */
#pragma once
// The mobile-ads network: banners, collapsible banner, MREC, interstitial, rewarded and app-open ads.
// SDK callbacks arrive on the SDK's thread and reach this component only through the dispatcher,
// except the app-open "opened" event, which sets the showing flag where it arrives.
#include <atomic>
#include <memory>
#include <string>

#include "monetization/AdFormat.h"
#include "monetization/AdNetworkBase.h"
#include "services/mobileads/AdError.h"
#include "services/mobileads/AdRequest.h"
#include "services/mobileads/AdReward.h"
#include "services/mobileads/AdValue.h"
#include "services/mobileads/IAppOpenAd.h"
#include "services/mobileads/IBannerView.h"
#include "services/mobileads/IInterstitialAd.h"
#include "services/mobileads/IMobileAds.h"
#include "services/mobileads/IRewardedAd.h"

namespace game {

class AdNetworkAdmob final : public AdNetworkBase {
    ENGINE_COMPONENT(AdNetworkAdmob)
public:
    void Initialize() override;
    // The ad manager passes true on its delayed retry and calls the matching show only when the
    // answer is true.
    bool HasInterstitial(bool doRequest) override;
    bool HasRewarded(bool doRequest) override;

    // Stored with ShowRewardedAd in the same kind of slot of the ad manager's path tables, so both
    // have to keep one signature.
    void ShowInterstitial();
    void ShowRewardedAd();
    void RequestRewardedAd();

    void ShowBanner();
    // The ad manager also calls this when a mediation banner has loaded, so that two networks do
    // not show a banner at once.
    void HideBanner();
    // Also part of moving the banner: the ad manager stores the new place and width first, then
    // destroys, so that the next show builds with the new values.
    void DestroyBanner();

    void ShowCollBanner();
    void HideCollBanner();
    void DestroyCollBanner();

    void ShowMREC();
    void HideMREC();
    void DestroyMREC();

    void RequestAppOpenAd();
    // The family setting and the delay between app-open ads are checked by the ad manager before
    // it calls this; a direct call passes both by.
    void ShowAppOpen();

    platform::AdRequest CreateAdRequest() const;

    // Show the app-open ad as soon as one loads; written by the ad manager, cleared when used.
    bool ShowAppOpenOnLoad = false;

    // Read-only views for the ad manager and tests.
    bool IsShowingAppOpenAd() const { return m_IsShowingAppOpenAd->load(); }
    bool IsLoadingAppOpen() const { return LoadingAppOpen; }
    bool IsBannerWanted() const { return BannerStatus; }
    bool IsCollBannerWanted() const { return _CollBannerStatus; }
    // These accessors return a reference to the held pointer, so a stored reference follows a
    // later replacement or reset. Copy the shared_ptr to keep one particular ad alive.
    const std::shared_ptr<platform::IBannerView>& Banner() const { return bannerView; }
    const std::shared_ptr<platform::IBannerView>& CollBanner() const { return _bannerView; }
    const std::shared_ptr<platform::IBannerView>& Mrec() const { return mrecView; }
    const std::shared_ptr<platform::IInterstitialAd>& Interstitial() const { return interstitialAd; }
    const std::shared_ptr<platform::IRewardedAd>& Rewarded() const { return rewardedAd; }
    const std::shared_ptr<platform::IAppOpenAd>& AppOpen() const { return appOpenAd; }
    const std::string& BannerAdUnit() const { return bannerAdUnit; }
    const std::string& MrecAdUnit() const { return mrecAdUnit; }
    const std::string& InterstitialAdUnit() const { return interAdUnitId; }
    const std::string& RewardedAdUnit() const { return rewardAdUnitId; }
    const std::string& AppOpenAdUnit() const { return appopenAdUnit; }
    const std::string& CollAdUnit() const { return collAdUnitId; }

    void OnDestroy() override;

private:
    void SetConfigurations();
    void HandleInitCompleteAction(const platform::InitializationStatus& status);
    void AssignIDs();
    void ShowView(std::shared_ptr<platform::IBannerView>& view, void (AdNetworkAdmob::*request)());
    // The slot is a non-const reference so that the member itself can receive the new view; unit,
    // size, position and handlers carry what differs between the banner kinds.
    void LoadView(std::shared_ptr<platform::IBannerView>& view, const std::string& unit,
                  platform::AdSize size, platform::AdPosition position, AdFormat format,
                  void (AdNetworkAdmob::*onLoaded)(),
                  void (AdNetworkAdmob::*onFailed)(const platform::AdError&),
                  const platform::AdRequest& request);
    void RequestBanner();
    void CollabsRequestBanner();
    void RequestMREC();
    template <class Ad>
    bool HasReady(const std::shared_ptr<Ad>& ad, bool doRequest, void (AdNetworkAdmob::*request)());
    // Static, so it works on the slot and the ad it is handed and cannot reach this component's
    // flags.
    template <class Ad>
    static bool HoldNewest(std::shared_ptr<Ad>& held, std::shared_ptr<Ad> ad);
    platform::FullScreenAdEvents FullScreenEvents(AdFormat format, void (AdNetworkAdmob::*onImpression)(),
                                                  void (AdNetworkAdmob::*onClosed)());
    void RequestInterstitial();
    void DestroyAppOpen();

    void BannerView_OnBannerAdLoaded();
    void BannerView_OnBannerAdLoadFailed(const platform::AdError& error);
    void CollBannerView_OnBannerAdLoaded();
    void CollBannerView_OnBannerAdLoadFailed(const platform::AdError& error);
    void MrecView_OnBannerAdLoaded();
    void MrecView_OnBannerAdLoadFailed(const platform::AdError& error);
    // By type both parts can be empty, so the ad pointer has to be tested before it is used,
    // whatever the error says.
    void InterstitialLoadCallback(std::shared_ptr<platform::IInterstitialAd> ad,
                                  std::optional<platform::AdError> error);
    void InterstitialAd_OnAdImpressionRecorded();
    void InterstitialAd_OnAdFullScreenContentClosed();
    void RewardedLoadCallback(std::shared_ptr<platform::IRewardedAd> ad,
                              std::optional<platform::AdError> error);
    void RewardedAd_OnUserEarnedReward(const platform::AdReward& reward);
    void RewardedAd_OnAdImpressionRecorded();
    void RewardedAd_OnAdFullScreenContentClosed();
    void AppOpenResponse(std::shared_ptr<platform::IAppOpenAd> ad, std::optional<platform::AdError> error);
    void AppOpenAd_OnAdFullScreenContentClosed();
    void AppOpenAd_OnAdFullScreenContentFailed(const platform::AdError& error);
    void ResumeBannersAfterAppOpen();

    // SDK-thread handlers that post to the main thread (see MainThreadCallback).
    std::function<void(const platform::AdValue&)> PostPaid(AdFormat format);
    template <class Ad>
    platform::AdLoadCallback<Ad> LoadResult(
        void (AdNetworkAdmob::*handler)(std::shared_ptr<Ad>, std::optional<platform::AdError>));
    std::function<void(const platform::AdError&)> LoadFailed(
        void (AdNetworkAdmob::*handler)(const platform::AdError&));
    // Returns a reference, so a callback that may outlive this component needs its own copy of the
    // text.
    const std::string& UnitOf(AdFormat format) const;

    std::shared_ptr<platform::IMobileAds> sdk_;

    std::shared_ptr<platform::IBannerView> bannerView;
    std::shared_ptr<platform::IBannerView> mrecView;
    std::shared_ptr<platform::IInterstitialAd> interstitialAd;
    std::shared_ptr<platform::IRewardedAd> rewardedAd;
    std::shared_ptr<platform::IAppOpenAd> appOpenAd;
    // Shared with the SDK-thread "opened" handler, which may outlive this component.
    std::shared_ptr<std::atomic<bool>> m_IsShowingAppOpenAd = std::make_shared<std::atomic<bool>>(false);
    // Separate from the ad manager's field of the same name, which stays true when the manager
    // hides this banner in favour of a loaded mediation banner.
    bool BannerStatus = false;
    // A plain bool is enough here, unlike the showing flag, because load results are handled on
    // the main thread.
    bool LoadingAppOpen = false;
    std::string bannerAdUnit;
    std::string mrecAdUnit;
    std::string interAdUnitId;
    std::string rewardAdUnitId;
    std::string appopenAdUnit;
    std::string collAdUnitId;
    // The collapsible banner's view; the name differs from the ordinary banner's only by the
    // underscore, so take care which one an edit touches.
    std::shared_ptr<platform::IBannerView> _bannerView;
    bool _CollBannerStatus = false;
    int appStateSubscription_ = 0;
};

}  // namespace game

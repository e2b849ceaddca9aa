/*
 * Runs banner, collapsible, MREC, interstitial, rewarded and app-open ads over one mobile-ads SDK.
 * Initialize configures the SDK; its completion, posted to the main thread, sets isInitialized,
 * assigns the unit ids and sends the first requests. Ad events return through MainThreadCallback,
 * except the app-open ad's opened event. Banner views share ShowView and LoadView, while
 * full-screen ads share HasReady and HoldNewest. AdsManager supplies ids, positions and switches
 * and is looked up when needed, so each use allows for its absence.
 */
#include "monetization/AdNetworkAdmob.h"

#include "engine/core/Debug.h"
#include "monetization/AdConstants.h"
#include "monetization/AdmobConsentController.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/MainThreadCallback.h"
#include "monetization/MonetizationLogger.h"
#include "services/ServiceRegistry.h"

namespace game {

// Base ties in what AdNetworkBase reflects. The strings are lookup names and must stay as they are
// when a member is renamed.
void AdNetworkAdmob::Reflect(engine::TypeBuilder<AdNetworkAdmob>& t) {
    t.Base<AdNetworkBase>()
        .Field("ShowAppOpenOnLoad", &AdNetworkAdmob::ShowAppOpenOnLoad)
        .Method("Initialize", &AdNetworkAdmob::Initialize)
        .Method("ShowInterstitial", &AdNetworkAdmob::ShowInterstitial)
        .Method("ShowRewardedAd", &AdNetworkAdmob::ShowRewardedAd)
        .Method("RequestRewardedAd", &AdNetworkAdmob::RequestRewardedAd)
        .Method("ShowBanner", &AdNetworkAdmob::ShowBanner)
        .Method("HideBanner", &AdNetworkAdmob::HideBanner)
        .Method("DestroyBanner", &AdNetworkAdmob::DestroyBanner)
        .Method("ShowCollBanner", &AdNetworkAdmob::ShowCollBanner)
        .Method("HideCollBanner", &AdNetworkAdmob::HideCollBanner)
        .Method("DestroyCollBanner", &AdNetworkAdmob::DestroyCollBanner)
        .Method("ShowMREC", &AdNetworkAdmob::ShowMREC)
        .Method("HideMREC", &AdNetworkAdmob::HideMREC)
        .Method("DestroyMREC", &AdNetworkAdmob::DestroyMREC)
        .Method("RequestAppOpenAd", &AdNetworkAdmob::RequestAppOpenAd)
        .Method("ShowAppOpen", &AdNetworkAdmob::ShowAppOpen);
}
ENGINE_REGISTER_COMPONENT(AdNetworkAdmob);

// The sample units of the stand-in network: they serve test creatives only. One unit serves both
// banner and MREC; there is none for rewarded interstitials.
std::optional<std::string> AdConstants::GetAdmobTestID(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
        case AdFormat::MREC:
            return "sample-unit/banner";
        case AdFormat::Interstitial:
            return "sample-unit/interstitial";
        case AdFormat::Rewarded:
            return "sample-unit/rewarded";
        case AdFormat::AppOpen:
            return "sample-unit/app-open";
        case AdFormat::NativeAd:
            return "sample-unit/native";
        case AdFormat::Collapsible:
            return "sample-unit/collapsible-banner";
        case AdFormat::RewardedInt:
            return std::nullopt;
    }
    // The switch has no default, so a compiler can warn when a new format is left out. Only a
    // value outside the enumeration gets here.
    return std::nullopt;
}

namespace {

// A format without a sample unit becomes an empty string, which the request methods treat as
// nothing to request.
std::string TestUnit(AdFormat format) { return AdConstants::GetAdmobTestID(format).value_or(""); }

// Dropping the pointer only gives up this adapter's share, so Destroy is called first to end the
// ad itself. An empty pointer is accepted, so callers need no check.
template <class T>
void DestroyAndDrop(std::shared_ptr<T>& ad) {
    if (ad) ad->Destroy();
    ad.reset();
}

}  // namespace

// ------------------------------------------------------------------ posting to the main thread

std::function<void(const platform::AdValue&)> AdNetworkAdmob::PostPaid(AdFormat format) {
    // The unit is read when the report runs: the format's current unit at that time.
    return MainThreadCallback<const platform::AdValue&>(
        this, [format](AdNetworkAdmob& a, const platform::AdValue& value) {
            AnalyticsManager::ReportRevenue_Admob(value, format, a.UnitOf(format));
        });
}

// Wraps a load handler so that the SDK may call it from its own thread. The ad travels as a
// shared_ptr and so stays alive until the handler runs on the main thread.
template <class Ad>
platform::AdLoadCallback<Ad> AdNetworkAdmob::LoadResult(
    void (AdNetworkAdmob::*handler)(std::shared_ptr<Ad>, std::optional<platform::AdError>)) {
    return MainThreadCallback<std::shared_ptr<Ad>, std::optional<platform::AdError>>(this, handler);
}

// Serves any handler that takes an error: the failed loads of the banner views and also the failed
// show of the app-open ad.
std::function<void(const platform::AdError&)> AdNetworkAdmob::LoadFailed(
    void (AdNetworkAdmob::*handler)(const platform::AdError&)) {
    return MainThreadCallback<const platform::AdError&>(this, handler);
}

// Returns a reference to the member, so its text changes when ids are assigned again. The
// collapsible unit is filled in by CollabsRequestBanner, not by AssignIDs.
const std::string& AdNetworkAdmob::UnitOf(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return bannerAdUnit;
        case AdFormat::Collapsible:
            return collAdUnitId;
        case AdFormat::MREC:
            return mrecAdUnit;
        case AdFormat::Interstitial:
            return interAdUnitId;
        case AdFormat::Rewarded:
            return rewardAdUnitId;
        case AdFormat::AppOpen:
            return appopenAdUnit;
        default:
            break;
    }
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return none;
}

// ------------------------------------------------------------------ start-up

void AdNetworkAdmob::Initialize() {
    MonetizationLogger::Log("Initializing Admob...");
    sdk_ = platform::ServiceRegistry::Get<platform::IMobileAds>();
    if (!sdk_) {
        MonetizationLogger::LogError(
            "AdNetworkAdmob.Initialize: no mobile-ads SDK is installed in the service registry");
        return;
    }
    sdk_->SetPauseAppOnBackground(true);
    // Needs sdk_ to be set, and comes before Initialize so that the consent tag is in place when
    // the first ads are requested.
    SetConfigurations();
    // Events may now arrive on the SDK's own threads, which is why the handlers are wrapped in
    // MainThreadCallback.
    sdk_->SetRaiseEventsOnMainThread(false);
    sdk_->Initialize(MainThreadCallback<const platform::InitializationStatus&>(
        this, &AdNetworkAdmob::HandleInitCompleteAction));
    if (AdsManager* manager = AdsManager::Instance()) {
        // The id is kept so that OnDestroy can end the subscription.
        appStateSubscription_ = sdk_->AppStateNotifier().Subscribe(
            [manager](platform::AppState state) { manager->OnAppStateChanged(state); });
    }
    // This SDK relays no events to a main-thread object of its own, so there is no relay to remove:
    // the dispatcher is the only road to the main thread.
}

// Uses sdk_ without a check; Initialize calls it only after the SDK has been found. With no
// manager the tag is False.
void AdNetworkAdmob::SetConfigurations() {
    platform::RequestConfiguration configuration;
    AdsManager* manager = AdsManager::Instance();
    configuration.tagForUnderAgeOfConsent =
        manager && manager->IsForFamily ? platform::ConsentTag::True : platform::ConsentTag::False;
    sdk_->SetRequestConfiguration(configuration);
}

// Main thread (posted by the SDK's completion); adapter statuses are not inspected.
void AdNetworkAdmob::HandleInitCompleteAction(const platform::InitializationStatus&) {
    isInitialized = true;
    // The ids must be assigned before the requests below, because a request with an empty unit
    // returns without doing anything.
    AssignIDs();
    RequestRewardedAd();
    RequestInterstitial();
    // ShowBanner and ShowCollBanner may have been called before initialisation finished. ShowView
    // did nothing then, but the flag kept the wish, and it is fulfilled here.
    if (BannerStatus) RequestBanner();
    if (_CollBannerStatus) CollabsRequestBanner();
    AdsManager* manager = AdsManager::Instance();
    // In family mode no app-open ad is loaded ahead.
    if (!(manager && manager->IsForFamily)) RequestAppOpenAd();
}

// Without a manager the ids keep their present values. The collapsible unit is not among them: it
// is chosen at each request.
void AdNetworkAdmob::AssignIDs() {
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return;
    if (manager->TestAds) {
        bannerAdUnit = TestUnit(AdFormat::Banner);
        mrecAdUnit = TestUnit(AdFormat::MREC);
        interAdUnitId = TestUnit(AdFormat::Interstitial);
        rewardAdUnitId = TestUnit(AdFormat::Rewarded);
        appopenAdUnit = TestUnit(AdFormat::AppOpen);
    } else {
        bannerAdUnit = manager->BannerID;
        mrecAdUnit = manager->MrecID;
        interAdUnitId = manager->InterstitialID;
        rewardAdUnitId = manager->RewardedID;
        appopenAdUnit = manager->AppOpenID;
    }
}

platform::AdRequest AdNetworkAdmob::CreateAdRequest() const {
    platform::AdRequest request;
    // The value is the reverse of the consent: personalised ads allowed gives "0", otherwise "1".
    // It is read for each request, so a changed decision applies from the next one.
    request.AddExtra("npa", AdmobConsentController::isPersonalized() ? "0" : "1");
    return request;
}

void AdNetworkAdmob::OnDestroy() {
    // An id of 0 means no subscription. It is reset afterwards, so a second call would not
    // unsubscribe twice.
    if (sdk_ && appStateSubscription_) sdk_->AppStateNotifier().Unsubscribe(appStateSubscription_);
    appStateSubscription_ = 0;
    // Nothing of ours stays on screen once the adapter is gone.
    DestroyAndDrop(bannerView);
    DestroyAndDrop(_bannerView);
    DestroyAndDrop(mrecView);
    DestroyAndDrop(interstitialAd);
    DestroyAndDrop(rewardedAd);
    DestroyAndDrop(appOpenAd);
}

// ------------------------------------------------------------------ the shape the banner views share

// The adaptive banner, the collapsible banner and the MREC: show the held view or request one (once
// initialised); a new view replaces the held one and reports through the main thread; a view that
// loads while unwanted is hidden.
void AdNetworkAdmob::ShowView(std::shared_ptr<platform::IBannerView>& view,
                              void (AdNetworkAdmob::*request)()) {
    // A call before initialisation shows and requests nothing.
    if (!isInitialized) return;
    if (view)
        view->Show();
    else
        (this->*request)();
}

void AdNetworkAdmob::LoadView(std::shared_ptr<platform::IBannerView>& view, const std::string& unit,
                              platform::AdSize size, platform::AdPosition position, AdFormat format,
                              void (AdNetworkAdmob::*onLoaded)(),
                              void (AdNetworkAdmob::*onFailed)(const platform::AdError&),
                              const platform::AdRequest& request) {
    // The old view goes before the new one is created, so two views of one format are never held
    // together. The callers have already checked sdk_, the manager and the unit.
    DestroyAndDrop(view);
    view = sdk_->CreateBannerView(unit, size, position);
    platform::BannerViewEvents events;
    events.onLoaded = MainThreadCallback<>(this, onLoaded);
    events.onLoadFailed = LoadFailed(onFailed);
    events.onPaid = PostPaid(format);
    // The events are attached before Load, so that a quick answer finds its handlers in place.
    view->SetEvents(std::move(events));
    // The SDK shows a banner view as soon as it has loaded.
    view->Load(request);
}

namespace {

// Covers a view that was hidden while still loading. For example, ShowBanner starts a load,
// HideBanner sets BannerStatus to false, then the load ends and the SDK shows the view: the loaded
// handler hides it again. The view may also be gone by the time the posted handler runs, hence the
// null test.
void HideUnlessWanted(const std::shared_ptr<platform::IBannerView>& view, bool wanted) {
    if (!wanted && view) view->Hide();
}

void HideView(const std::shared_ptr<platform::IBannerView>& view) {
    if (view) view->Hide();
}

}  // namespace

// ------------------------------------------------------------------ adaptive banner

void AdNetworkAdmob::ShowBanner() {
    // Set before ShowView, so the wish is remembered even when ShowView returns early.
    BannerStatus = true;
    ShowView(bannerView, &AdNetworkAdmob::RequestBanner);
}

void AdNetworkAdmob::RequestBanner() {
    AdsManager* manager = AdsManager::Instance();
    if (!sdk_ || !manager || bannerAdUnit.empty()) return;
    // Half asks for an adaptive banner 320 wide; any other setting uses the full width. The SDK
    // works out the height from the width.
    int width = manager->BannerSize == AdsManager::BannerWidth::Half ? 320 : platform::AdSize::kFullWidth;
    LoadView(bannerView, bannerAdUnit, sdk_->AnchoredAdaptiveBannerSize(width), manager->BannerPos,
             AdFormat::Banner, &AdNetworkAdmob::BannerView_OnBannerAdLoaded,
             &AdNetworkAdmob::BannerView_OnBannerAdLoadFailed, CreateAdRequest());
}

void AdNetworkAdmob::BannerView_OnBannerAdLoaded() { HideUnlessWanted(bannerView, BannerStatus); }

// This also clears BannerStatus, so a failed banner is not tried again until ShowBanner is called.
void AdNetworkAdmob::BannerView_OnBannerAdLoadFailed(const platform::AdError&) { DestroyBanner(); }

void AdNetworkAdmob::HideBanner() {
    // The view is kept, so a later ShowBanner brings it back without a new request. Clearing the
    // flag takes care of a view that is still loading.
    HideView(bannerView);
    BannerStatus = false;
}

void AdNetworkAdmob::DestroyBanner() {
    // With the view gone, the next ShowBanner has to request a new one.
    DestroyAndDrop(bannerView);
    BannerStatus = false;
}

// ------------------------------------------------------------------ collapsible banner

void AdNetworkAdmob::ShowCollBanner() {
    _CollBannerStatus = true;
    ShowView(_bannerView, &AdNetworkAdmob::CollabsRequestBanner);
}

void AdNetworkAdmob::CollabsRequestBanner() {
    AdsManager* manager = AdsManager::Instance();
    if (!sdk_ || !manager) return;
    // The test switch and the id are read at each request, so a change in the manager takes effect
    // with the next one.
    std::string unit = manager->TestAds ? TestUnit(AdFormat::Collapsible) : manager->CollapsibleID;
    if (unit.empty()) return;
    // Stored because the revenue report looks the unit up later through UnitOf.
    collAdUnitId = unit;
    // The consent extra goes with this request like with every other one.
    platform::AdRequest request = CreateAdRequest();
    // This extra is what makes the request a collapsible one; the size is that of a plain banner.
    request.AddExtra("collapsible", "bottom");
    LoadView(_bannerView, collAdUnitId, platform::AdSize::Banner(), manager->BannerPos, AdFormat::Collapsible,
             &AdNetworkAdmob::CollBannerView_OnBannerAdLoaded,
             &AdNetworkAdmob::CollBannerView_OnBannerAdLoadFailed, request);
}

void AdNetworkAdmob::CollBannerView_OnBannerAdLoaded() { HideUnlessWanted(_bannerView, _CollBannerStatus); }

void AdNetworkAdmob::CollBannerView_OnBannerAdLoadFailed(const platform::AdError&) { DestroyCollBanner(); }

void AdNetworkAdmob::HideCollBanner() {
    HideView(_bannerView);
    _CollBannerStatus = false;
}

void AdNetworkAdmob::DestroyCollBanner() {
    DestroyAndDrop(_bannerView);
    _CollBannerStatus = false;
}

// ------------------------------------------------------------------ MREC

// No wanted flag of its own: the wish is the ad manager's MrecStatus.
void AdNetworkAdmob::ShowMREC() { ShowView(mrecView, &AdNetworkAdmob::RequestMREC); }

void AdNetworkAdmob::RequestMREC() {
    AdsManager* manager = AdsManager::Instance();
    if (!sdk_ || !manager || mrecAdUnit.empty()) return;
    LoadView(mrecView, mrecAdUnit, platform::AdSize::Fixed(300, 250), manager->MrecPos, AdFormat::MREC,
             &AdNetworkAdmob::MrecView_OnBannerAdLoaded, &AdNetworkAdmob::MrecView_OnBannerAdLoadFailed,
             CreateAdRequest());
}

void AdNetworkAdmob::MrecView_OnBannerAdLoaded() {
    AdsManager* manager = AdsManager::Instance();
    // With no manager there is no wish to check, and the view stays as the SDK shows it.
    if (manager) HideUnlessWanted(mrecView, manager->MrecStatus);
}

void AdNetworkAdmob::MrecView_OnBannerAdLoadFailed(const platform::AdError&) {
    // The MREC's status is held by the manager, so the failure goes through it; the adapter
    // destroys the view directly only when there is no manager.
    if (AdsManager* manager = AdsManager::Instance())
        manager->DestroyMREC();
    else
        DestroyMREC();
}

void AdNetworkAdmob::HideMREC() { HideView(mrecView); }

void AdNetworkAdmob::DestroyMREC() { DestroyAndDrop(mrecView); }

// ------------------------------------------------------------------ the shape full-screen ads share

template <class Ad>
bool AdNetworkAdmob::HasReady(const std::shared_ptr<Ad>& ad, bool doRequest,
                              void (AdNetworkAdmob::*request)()) {
    // Three outcomes: a showable ad gives true; none, with doRequest set, starts a load and still
    // gives false; before initialisation the answer is false and nothing is requested. The request
    // drops the held ad, so one that can no longer be shown is replaced.
    if (isInitialized && ad && ad->CanShow()) return true;
    if (doRequest && isInitialized) (this->*request)();
    return false;
}

// The newest answer wins; the ad it replaces is destroyed, not leaked. False when no ad came.
template <class Ad>
bool AdNetworkAdmob::HoldNewest(std::shared_ptr<Ad>& held, std::shared_ptr<Ad> ad) {
    if (!ad) return false;
    // Requests can overlap, so an answer may arrive while an earlier one is held. The comparison
    // keeps an ad that is delivered twice from being destroyed and then held.
    if (held && held != ad) held->Destroy();
    held = std::move(ad);
    return true;
}

// The set shared by interstitial and rewarded ads. The app-open ad builds its own, because it also
// needs the opened and failed-to-show events.
platform::FullScreenAdEvents AdNetworkAdmob::FullScreenEvents(AdFormat format,
                                                              void (AdNetworkAdmob::*onImpression)(),
                                                              void (AdNetworkAdmob::*onClosed)()) {
    platform::FullScreenAdEvents events;
    events.onPaid = PostPaid(format);
    events.onImpression = MainThreadCallback<>(this, onImpression);
    events.onClosed = MainThreadCallback<>(this, onClosed);
    return events;
}

// ------------------------------------------------------------------ interstitial

bool AdNetworkAdmob::HasInterstitial(bool doRequest) {
    return HasReady(interstitialAd, doRequest, &AdNetworkAdmob::RequestInterstitial);
}

void AdNetworkAdmob::RequestInterstitial() {
    if (!sdk_ || interAdUnitId.empty()) return;
    // The held ad is dropped before the new load, so HasInterstitial is false until the answer
    // arrives.
    DestroyAndDrop(interstitialAd);
    sdk_->LoadInterstitial(interAdUnitId, CreateAdRequest(),
                           LoadResult<platform::IInterstitialAd>(&AdNetworkAdmob::InterstitialLoadCallback));
}

void AdNetworkAdmob::InterstitialLoadCallback(std::shared_ptr<platform::IInterstitialAd> ad,
                                              std::optional<platform::AdError>) {
    // No retry on a failure: the next request or close asks again.
    if (!HoldNewest(interstitialAd, std::move(ad))) return;
    // Each loaded ad is a new object and needs its own handlers.
    interstitialAd->SetEvents(FullScreenEvents(AdFormat::Interstitial,
                                               &AdNetworkAdmob::InterstitialAd_OnAdImpressionRecorded,
                                               &AdNetworkAdmob::InterstitialAd_OnAdFullScreenContentClosed));
}

void AdNetworkAdmob::ShowInterstitial() {
    // CanShow is not asked here; HasInterstitial is the method that tests it.
    if (isInitialized && interstitialAd) interstitialAd->Show();
}

void AdNetworkAdmob::InterstitialAd_OnAdImpressionRecorded() {
    AnalyticsManager::ReportPlacementEvent(AdNetwork::Admob, AdFormat::Interstitial);
}

void AdNetworkAdmob::InterstitialAd_OnAdFullScreenContentClosed() {
    if (AdsManager* manager = AdsManager::Instance()) manager->InvokeReward();
    // The next ad is requested as soon as this one closes, with or without a manager.
    RequestInterstitial();
}

// ------------------------------------------------------------------ rewarded video

bool AdNetworkAdmob::HasRewarded(bool doRequest) {
    return HasReady(rewardedAd, doRequest, &AdNetworkAdmob::RequestRewardedAd);
}

void AdNetworkAdmob::RequestRewardedAd() {
    if (!sdk_ || rewardAdUnitId.empty()) return;
    DestroyAndDrop(rewardedAd);
    sdk_->LoadRewarded(rewardAdUnitId, CreateAdRequest(),
                       LoadResult<platform::IRewardedAd>(&AdNetworkAdmob::RewardedLoadCallback));
}

void AdNetworkAdmob::RewardedLoadCallback(std::shared_ptr<platform::IRewardedAd> ad,
                                          std::optional<platform::AdError>) {
    if (!HoldNewest(rewardedAd, std::move(ad))) return;
    rewardedAd->SetEvents(FullScreenEvents(AdFormat::Rewarded,
                                           &AdNetworkAdmob::RewardedAd_OnAdImpressionRecorded,
                                           &AdNetworkAdmob::RewardedAd_OnAdFullScreenContentClosed));
}

void AdNetworkAdmob::ShowRewardedAd() {
    if (!isInitialized || !rewardedAd) return;
    // The reward handler goes with the show call, while the other events were attached when the ad
    // loaded.
    rewardedAd->Show(
        MainThreadCallback<const platform::AdReward&>(this, &AdNetworkAdmob::RewardedAd_OnUserEarnedReward));
}

// The reward's content is ignored; the manager decides what is granted.
void AdNetworkAdmob::RewardedAd_OnUserEarnedReward(const platform::AdReward&) {
    if (AdsManager* manager = AdsManager::Instance()) manager->InvokeReward();
}

void AdNetworkAdmob::RewardedAd_OnAdImpressionRecorded() {
    AnalyticsManager::ReportPlacementEvent(AdNetwork::Admob, AdFormat::Rewarded);
}

// Closing only loads the next ad. The reward comes from the earned event alone, so a video closed
// before that event grants nothing here.
void AdNetworkAdmob::RewardedAd_OnAdFullScreenContentClosed() { RequestRewardedAd(); }

// ------------------------------------------------------------------ app-open ad

void AdNetworkAdmob::RequestAppOpenAd() {
    if (!sdk_ || appopenAdUnit.empty()) return;
    // Set only after the checks above, because just the load's answer clears it: set any earlier,
    // a skipped request would leave it on and ShowAppOpen would never ask again.
    LoadingAppOpen = true;
    DestroyAndDrop(appOpenAd);
    sdk_->LoadAppOpen(appopenAdUnit, CreateAdRequest(),
                      LoadResult<platform::IAppOpenAd>(&AdNetworkAdmob::AppOpenResponse));
}

void AdNetworkAdmob::AppOpenResponse(std::shared_ptr<platform::IAppOpenAd> ad,
                                     std::optional<platform::AdError>) {
    // Cleared first, so that success and failure both allow a later request.
    LoadingAppOpen = false;
    if (!ad) {
        m_IsShowingAppOpenAd->store(false);
        DestroyAndDrop(appOpenAd);
        return;
    }
    // The result is not needed, as a missing ad was dealt with above.
    HoldNewest(appOpenAd, std::move(ad));
    platform::FullScreenAdEvents events;
    // The one handler that acts on the SDK's thread: the flag is shared, so it outlives this adapter.
    events.onOpened = [flag = m_IsShowingAppOpenAd] { flag->store(true); };
    events.onClosed = MainThreadCallback<>(this, &AdNetworkAdmob::AppOpenAd_OnAdFullScreenContentClosed);
    events.onFailedToShow = LoadFailed(&AdNetworkAdmob::AppOpenAd_OnAdFullScreenContentFailed);
    events.onPaid = PostPaid(AdFormat::AppOpen);
    appOpenAd->SetEvents(std::move(events));
    if (ShowAppOpenOnLoad) {
        // Cleared before showing, so it works once. Without this, the ad loaded after each close
        // would open by itself, one after another.
        ShowAppOpenOnLoad = false;
        ShowAppOpen();
    }
}

void AdNetworkAdmob::ShowAppOpen() {
    // The flag is set by the opened event and cleared on close or failure, which keeps a second ad
    // from being shown over an open one.
    if (!isInitialized || m_IsShowingAppOpenAd->load()) return;
    if (appOpenAd) {
        if (AdsManager* manager = AdsManager::Instance()) {
            // Both states are recorded before the Hide calls, since hiding may change them and
            // they tell what was on screen beforehand.
            manager->BannerWasActive = manager->BannerStatus;
            manager->MrecWasActive = manager->MrecStatus;
            manager->HideBanner();
            manager->HideMREC();
        }
        appOpenAd->Show();
    } else if (!LoadingAppOpen) {
        // Nothing is held and nothing is loading, so this call only starts a load. The ad appears
        // on arrival only if ShowAppOpenOnLoad is set; otherwise ShowAppOpen must be called again.
        RequestAppOpenAd();
    }
}

void AdNetworkAdmob::AppOpenAd_OnAdFullScreenContentClosed() {
    // The showing flag is cleared before the banners return and the next ad is requested; if it
    // stayed set, every later ShowAppOpen would return at once.
    m_IsShowingAppOpenAd->store(false);
    DestroyAndDrop(appOpenAd);
    ResumeBannersAfterAppOpen();
    RequestAppOpenAd();
}

void AdNetworkAdmob::AppOpenAd_OnAdFullScreenContentFailed(const platform::AdError&) {
    // Unlike a close, a failed show requests no new ad. The next ShowAppOpen finds none held and
    // none loading, and starts the load then.
    DestroyAppOpen();
    ResumeBannersAfterAppOpen();
}

void AdNetworkAdmob::DestroyAppOpen() {
    // Cleared here as well, so that destroying an ad without a close event does not block later
    // ones.
    m_IsShowingAppOpenAd->store(false);
    DestroyAndDrop(appOpenAd);
}

// What the app-open ad hid comes back once it is gone, whether it was seen or failed to show.
void AdNetworkAdmob::ResumeBannersAfterAppOpen() {
    if (AdsManager* manager = AdsManager::Instance()) manager->ResumeAllBanners();
}

}  // namespace game

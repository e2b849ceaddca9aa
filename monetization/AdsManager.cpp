/*
 * Coordinates the ad networks, the consent step, remote settings and analytics for the game.
 * Initialize_AdNetworks starts one coroutine that waits for a connection, starts the settings
 * fetch, gathers and forwards consent, and only then brings up the ad SDKs. A full-screen request
 * opens the spinner, whose full bar calls back here; the mediation network is tried at once and,
 * after three seconds, once more with the mobile-ads adapter as fallback. Banner calls record a
 * wish in BannerStatus, and the mediation banner's loaded and failed handlers use it to decide
 * which network shows.
 */
#include "monetization/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "monetization/AMRDemoScript.h"
#include "monetization/AdConstants.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdSpinner.h"
#include "monetization/AdmobConsentController.h"
#include "monetization/AdsRemoteSettings.h"
#include "monetization/AnalyticsType.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/FetchRemoteSettings.h"
#include "monetization/FirebaseManager.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/KitSettings.h"
#include "monetization/MainThreadCallback.h"
#include "monetization/MobileToast.h"
#include "monetization/MonetizationLogger.h"
#include "monetization/RemoteSettingsCache.h"
#include "monetization/ThreadDispatcher.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/DesignEvent.h"
#include "services/analytics/IAttribution.h"
#include "services/android/IAndroidBridge.h"
#include "services/mediation/IMediationSdk.h"

namespace game {

using namespace engine;

namespace {

Ref<AdsManager> g_instance;
// The decision last forwarded (EEA, personalised); none before the first forwarding.
std::optional<std::pair<bool, bool>> g_forwardedConsent;
// A consent pair left from before would make ApplyConsentSettingsIfChanged forward before the new
// start-up has done its own first forwarding.
StaticReset g_reset([] {
    g_instance.reset();
    g_forwardedConsent.reset();
});

// Each step of the start-up sequence as a trace record, with the real time it ran at.
void StartupStep(const char* step) {
    engine::trace::Emit("kit_startup", {{"step", step}, {"realtime", Time::realtimeSinceStartup}});
}

// Looked up anew on each call and null when no mediation service is registered, so callers test
// the result.
std::shared_ptr<platform::IMediationSdk> Mediation() {
    return platform::ServiceRegistry::Get<platform::IMediationSdk>();
}

}  // namespace

void AdsManager::Reflect(TypeBuilder<AdsManager>& t) {
    // Scene values reach the fields by these names, so renaming a C++ member must leave its string
    // as it is.
    t.Field("SkipFirstAppopen", &AdsManager::SkipFirstAppopen)
        .Field("IsForFamily", &AdsManager::IsForFamily)
        .Field("TestAds", &AdsManager::TestAds)
        .Field("BannerID", &AdsManager::BannerID)
        .Field("MrecID", &AdsManager::MrecID)
        .Field("InterstitialID", &AdsManager::InterstitialID)
        .Field("RewardedID", &AdsManager::RewardedID)
        .Field("AppOpenID", &AdsManager::AppOpenID)
        .Field("CollapsibleID", &AdsManager::CollapsibleID)
        .Field("BannerSize", &AdsManager::BannerSize)
        .Field("BannerPos", &AdsManager::BannerPos)
        .Field("MrecPos", &AdsManager::MrecPos)
        .Field("PrivacyPolicy", &AdsManager::PrivacyPolicy)
        .Field("NextAppOpenDelay", &AdsManager::NextAppOpenDelay)
        .Field("Admob", &AdsManager::Admob)
        .Field("Admost", &AdsManager::Admost)
        .Field("AdsSpinner", &AdsManager::AdsSpinner)
        .Field("InternetPanel", &AdsManager::InternetPanel)
        .Field("ConsentSettings", &AdsManager::ConsentSettings)
        .Field("RemoteConfig", &AdsManager::RemoteConfig)
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanner", &AdsManager::HideBanner)
        .Method("DestroyBanner", &AdsManager::DestroyBanner)
        .Method("ShowMREC", &AdsManager::ShowMREC)
        .Method("HideMREC", &AdsManager::HideMREC)
        .Method("DestroyMREC", &AdsManager::DestroyMREC)
        .Method("HideAllBanners", &AdsManager::HideAllBanners)
        .Method("ResumeAllBanners", &AdsManager::ResumeAllBanners)
        .Method("ShowCollapsibleBanner", &AdsManager::ShowCollapsibleBanner)
        .Method("HideCollapsibleBanner", &AdsManager::HideCollapsibleBanner)
        .Method("DestroyCollapsibleBanner", &AdsManager::DestroyCollapsibleBanner)
        .Method("ResetInterstitialTime", &AdsManager::ResetInterstitialTime)
        .Method("ExtendAppOpenTime", &AdsManager::ExtendAppOpenTime)
        .Method("SetAppOpenAutoShow", &AdsManager::SetAppOpenAutoShow)
        .Method("VisitPrivacyPolicy", &AdsManager::VisitPrivacyPolicy);
}
ENGINE_REGISTER_COMPONENT(AdsManager);

// Null before the first Awake and after that instance is destroyed; callers have to check it.
AdsManager* AdsManager::Instance() { return g_instance.get(); }

// ---------------------------------------------------------------- lifecycle

void AdsManager::Awake() {
    if (g_instance && g_instance.get() != this) {
        // A later scene brought its own copy: the first one stays the kit's.
        engine::Destroy(gameObject());
        return;
    }
    g_instance.reset(this);
    // Made here on the main thread, so that OnAppStateChanged can pass on a ready Ref from the
    // notifier's thread.
    self_.reset(this);
    engine::DontDestroyOnLoad(gameObject());
    Debug::SetEnabled(AdConstants::UseLogs());
    FillEmptyUnitIds();
}

void AdsManager::Start() { ThreadDispatcher::Initialize(); }

void AdsManager::OnDestroy() {
    // A duplicate destroyed in Awake comes through here too; the test keeps it from clearing the
    // instance that stays.
    if (g_instance.get() == this) g_instance.reset();
}

void AdsManager::FillEmptyUnitIds() {
    // Scene values win; the kit's settings file fills whatever ids the scene left blank, the
    // mediation adapter's zone ids included (it reads them only when the start-up enables it).
    struct Slot {
        std::string* field;
        const char* key;
    };
    const KitSettings& settings = KitSettings::Current();
    // The table pairs each field with its key in the "adUnits" section; a new unit id needs an
    // entry here to get its value from the settings file.
    for (Slot s : {Slot{&BannerID, "BannerID"}, Slot{&MrecID, "MrecID"},
                   Slot{&InterstitialID, "InterstitialID"}, Slot{&RewardedID, "RewardedID"},
                   Slot{&AppOpenID, "AppOpenID"}, Slot{&CollapsibleID, "CollapsibleID"}})
        if (s.field->empty()) *s.field = settings.Value("adUnits", s.key);
    if (!Admost) return;
    AMRDemoScript& m = *Admost;
    for (Slot s :
         {Slot{&m.ApplicationIdAndroid, "ApplicationIdAndroid"},
          Slot{&m.ApplicationIdIOS, "ApplicationIdIOS"}, Slot{&m.BannerIdAndroid, "BannerIdAndroid"},
          Slot{&m.BannerIdIOS, "BannerIdIOS"}, Slot{&m.InterstitialIdAndroid, "InterstitialIdAndroid"},
          Slot{&m.InterstitialIdIOS, "InterstitialIdIOS"},
          Slot{&m.RewardedVideoIdAndroid, "RewardedVideoIdAndroid"},
          Slot{&m.RewardedVideoIdIOS, "RewardedVideoIdIOS"},
          Slot{&m.OfferWallIdAndroid, "OfferWallIdAndroid"}, Slot{&m.OfferWallIdIOS, "OfferWallIdIOS"}})
        if (s.field->empty()) *s.field = settings.Value("mediation", s.key);
}

std::string AdsManager::KitSetting(const std::string& section, const std::string& key) {
    return KitSettings::Current().Value(section, key);
}

// ---------------------------------------------------------------- remote settings

const AdsRemoteSettings& AdsManager::RemoteSettings() { return RemoteSettingsCache::Ads(); }
void AdsManager::SetRemoteSettings(const AdsRemoteSettings& settings) {
    RemoteSettingsCache::SetAds(settings);
}

// ---------------------------------------------------------------- the shape full-screen ads share

const AdsManager::FullScreenPath AdsManager::kInterstitialPath{
    &platform::IMediationSdk::IsInterstitialReady, &platform::IMediationSdk::ShowInterstitial,
    &platform::IMediationSdk::LoadInterstitial, &AdNetworkAdmob::HasInterstitial,
    &AdNetworkAdmob::ShowInterstitial};
// The entries are positional: ready, show and load of the mediation SDK, then the check and show
// of the mobile-ads adapter. Show and load are called the same way, so swapping them may still
// compile and then load where it should show.
const AdsManager::FullScreenPath AdsManager::kRewardedPath{
    &platform::IMediationSdk::IsRewardedVideoReady, &platform::IMediationSdk::ShowRewardedVideo,
    &platform::IMediationSdk::LoadRewardedVideo, &AdNetworkAdmob::HasRewarded,
    &AdNetworkAdmob::ShowRewardedAd};

// Returns true only when the mediation SDK was ready and its show was called. On a miss it asks
// for a load, so that the retry three seconds later may find an ad, and leaves the spinner open
// until then.
bool AdsManager::ShowMediatedAtOnce(const FullScreenPath& path) {
    // The SDK's show record says which placement asked for it.
    engine::trace::ScopedField placement("placement", AnalyticsManager::PlacementName);
    auto sdk = Mediation();
    // The outer parentheses are needed because a call binds more tightly than the .* operator.
    if (sdk && ((*sdk).*path.ready)()) {
        ((*sdk).*path.show)();
        CloseSpinner();
        return true;
    }
    if (sdk) ((*sdk).*path.load)();
    return false;
}

// The last attempt for a request: mediation first, then the mobile-ads adapter. The spinner closes
// even when neither has an ad, so the player is not left behind it.
void AdsManager::ShowAfterRetry(const FullScreenPath& path) {
    engine::trace::ScopedField placement("placement", AnalyticsManager::PlacementName);
    auto sdk = Mediation();
    if (sdk && ((*sdk).*path.ready)())
        ((*sdk).*path.show)();
    else if (Admob && ((*Admob).*path.fallbackHas)(true))
        ((*Admob).*path.fallbackShow)();
    CloseSpinner();
}

// ---------------------------------------------------------------- interstitials

void AdsManager::ShowInterstitial(const std::string& placementName) {
    AnalyticsManager::PlacementName = placementName;
    // Ignored without notice until game time has passed the timer. If the gap was started at 100 s
    // with a delay of 30, a request at 130 s is still dropped and one at 130.1 s goes through.
    // ResetInterstitialTime sets the timer to 0 and so ends a running gap.
    if (!(Time::time > InterstitialTimer)) return;
    ActivateSpinner(static_cast<int>(AdSpinner::AdType::Interstitial));
}

void AdsManager::InterstitialAdShowAfterSpinner() {
    // Shown at once: the gap does not start.
    if (ShowMediatedAtOnce(kInterstitialPath)) return;
    StartCoroutine(InterstitialRetry());
}

Coroutine AdsManager::InterstitialRetry() {
    co_await WaitForSeconds{3.0f};
    ShowAfterRetry(kInterstitialPath);
    // ShowAfterRetry reports no result, so both gaps start here whether or not an ad appeared. The
    // app-open gap keeps such an ad from following right after the interstitial.
    ExtendAppOpenTime();
    ExtendInterstitialTime();
}

void AdsManager::ResetInterstitialTime() { InterstitialTimer = 0.0f; }
void AdsManager::ExtendAppOpenTime() { AppOpenTimer = Time::time + NextAppOpenDelay; }
void AdsManager::ExtendInterstitialTime() {
    // The delay is read at each extension, so a newly fetched value counts from the next gap on
    // and does not alter one already running.
    InterstitialTimer = Time::time + RemoteSettings().NextInterstitialDelay;
}

// ---------------------------------------------------------------- rewarded

void AdsManager::ShowRewarded(RewardAction rewardAction, const std::string& placementName) {
    // The connectivity check finishes after this call has returned. The callback therefore copies
    // the reward action and the placement name, and tests the Ref in case the manager is gone by
    // then.
    Ref<AdsManager> self(this);
    StartCoroutine(AdConstants::CheckInternetConnection([self, rewardAction, placementName](bool connected) {
        if (self) self->OnRewardedConnectivity(connected, rewardAction, placementName);
    }));
}

void AdsManager::OnRewardedConnectivity(bool connected, RewardAction rewardAction,
                                        const std::string& placementName) {
    if (!connected) {
        // An earlier pending reward and the placement stay as they were.
        MobileToast::Show("Sorry, No Internet Connection!", true);
        return;
    }
    // Stored only once the connection is confirmed; it replaces a reward still pending from an
    // earlier request.
    OnRewardComplete = std::move(rewardAction);
    AnalyticsManager::PlacementName = placementName;
    platform::DesignEvent::Send(placementName);
    ActivateSpinner(static_cast<int>(AdSpinner::AdType::videoAd));
}

void AdsManager::PlayVideoAdAfterSpinner() {
    if (ShowMediatedAtOnce(kRewardedPath)) return;
    StartCoroutine(RewardedRetry());
}

// Unlike InterstitialRetry, this starts neither the interstitial gap nor the app-open gap.
Coroutine AdsManager::RewardedRetry() {
    co_await WaitForSeconds{3.0f};
    ShowAfterRetry(kRewardedPath);
}

void AdsManager::InvokeReward() {
    // The short delay lets the caller return before the game's reward action runs.
    Invoke("GrantReward", 0.1f, [this] { GrantReward(); });
}

void AdsManager::GrantReward() {
    if (OnRewardComplete) OnRewardComplete();
    // Clearing the action makes a second grant without a new request do nothing.
    OnRewardComplete = nullptr;
}

// ---------------------------------------------------------------- spinner

void AdsManager::ActivateSpinner(int adType) {
    // Without a spinner there is no hand-over, and so no ad: both full-screen formats depend on
    // this scene reference.
    if (!AdsSpinner) {
        Debug::LogError("[AdsManager] AdsSpinner is not set on '" + gameObject()->Path() +
                        "'; no ad requested.");
        return;
    }
    // An active spinner keeps filling; the request only decides the type it hands over to.
    AdsSpinner->adType = static_cast<AdSpinner::AdType>(adType);
    // Activated after the type is set, because AdSpinner begins its coroutine on enabling and
    // reads the type there to choose what to load.
    AdsSpinner->gameObject()->SetActive(true);
}

// Deactivating also stops a bar that is still filling, so its hand-over does not take place.
void AdsManager::CloseSpinner() {
    if (AdsSpinner) AdsSpinner->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- banners

void AdsManager::ShowBanner() {
    // The wish is recorded even without an adapter, since the mediation banner handlers go by it
    // later.
    BannerStatus = true;
    if (Admob) Admob->ShowBanner();
}

void AdsManager::HideBanner() {
    // Clearing the wish matters as much as hiding: a mediation banner that finishes loading later
    // is then hidden and not shown. Both networks are told because either may own the visible
    // banner.
    BannerStatus = false;
    if (Admost) Admost->HideBanner();
    if (Admob) Admob->HideBanner();
}

void AdsManager::DestroyBanner() {
    BannerStatus = false;
    if (Admost) Admost->DestroyBanner();
    if (Admob) Admob->DestroyBanner();
}

void AdsManager::RepositionBanner(platform::AdPosition position, BannerWidth width) {
    // Asking for the same place and width again must not cost a rebuild of the banner.
    if (position == BannerPos && width == BannerSize) return;
    BannerPos = position;
    BannerSize = width;
    // The next show builds the banner at the new place; the wish itself stays.
    if (Admost) Admost->DestroyBanner();
    if (Admob) Admob->DestroyBanner();
}

void AdsManager::ShowMREC() {
    MrecStatus = true;
    if (Admob) Admob->ShowMREC();
}

void AdsManager::HideMREC() {
    MrecStatus = false;
    if (Admob) Admob->HideMREC();
}

void AdsManager::DestroyMREC() {
    MrecStatus = false;
    if (Admob) Admob->DestroyMREC();
}

// Goes through DestroyMREC and so clears the wish as well, unlike RepositionBanner; the MREC
// appears at its new place on the next ShowMREC.
void AdsManager::RepositionMREC(platform::AdPosition position) {
    if (position == MrecPos) return;
    MrecPos = position;
    DestroyMREC();
}

void AdsManager::HideAllBanners() {
    // Saved before hiding, because HideBanner and HideMREC clear both flags. Call this once per
    // pause: a second call before ResumeAllBanners would save the cleared flags, and neither
    // banner would come back.
    BannerWasActive = BannerStatus;
    MrecWasActive = MrecStatus;
    HideBanner();
    HideMREC();
}

void AdsManager::ResumeAllBanners() {
    if (BannerWasActive) ShowBanner();
    if (MrecWasActive) ShowMREC();
}

void AdsManager::ShowCollapsibleBanner() {
    if (Admob) Admob->ShowCollBanner();
    // HideBanner also withdraws the wish, so a mediation banner that loads later is hidden and
    // does not appear beside the collapsible one.
    HideBanner();
    if (Admob) Admob->DestroyBanner();
}

void AdsManager::HideCollapsibleBanner() {
    BannerStatus = false;
    if (Admob) Admob->HideCollBanner();
}

void AdsManager::DestroyCollapsibleBanner() {
    BannerStatus = false;
    if (Admob) Admob->DestroyCollBanner();
}

void AdsManager::InstallAdmostBannerHandlers() {
    // The handlers can fire after this manager is gone, so they hold a Ref and test it first.
    Ref<AdsManager> self(this);
    OnADMOSTBannerLoaded = [self] {
        if (self) self->AdmostBannerLoaded();
    };
    OnADMOSTBannerFailed = [self] {
        if (self) self->AdmostBannerFailed();
    };
}

void AdsManager::AdmostBannerLoaded() {
    // The mediation banner takes precedence, so the mobile-ads banner goes first; BannerStatus
    // keeps the wish and decides what happens next.
    if (Admob) Admob->HideBanner();
    if (BannerStatus) {
        // The banner that just loaded is the one to show; loading again here would only raise
        // another "loaded" and loop.
        if (auto sdk = Mediation()) sdk->ShowBanner();
    } else if (Admost) {
        Admost->HideBanner();
    }
}

void AdsManager::AdmostBannerFailed() {
    if (Admost) Admost->HideBanner();
    if (!Admob) return;
    // The mobile-ads banner steps in for the failed one only while a banner is still wanted.
    if (BannerStatus)
        Admob->ShowBanner();
    else
        Admob->HideBanner();
}

// ---------------------------------------------------------------- app-open

void AdsManager::OnAppStateChanged(platform::AppState state) {
    // The notifier's thread: nothing of the game is touched here.
    if (state != platform::AppState::Foreground) return;
    // Just posts the call: the family setting and the timer are read in ShowAppOpen, on the main
    // thread.
    PostToMainThread(self_, &AdsManager::ShowAppOpen);
}

void AdsManager::ShowAppOpen() {
    if (IsForFamily) return;
    if (!(Time::time > AppOpenTimer)) return;
    // The gap starts with the attempt, before it is known whether an ad is ready, so switching
    // quickly between apps does not ask again until it is over.
    AppOpenTimer = Time::time + NextAppOpenDelay;
    if (Admob) Admob->ShowAppOpen();
}

// Answers true once as long as the saved preferences last: the first call writes the key, so even
// a second call in the same run gets false.
bool AdsManager::isFirstLaunch() {
    if (PlayerPrefs::HasKey("FirstLaunch")) return false;
    PlayerPrefs::SetInt("FirstLaunch", 1);
    return true;
}

void AdsManager::SetAppOpenAutoShow(bool value) {
    const bool first = isFirstLaunch();
    // The call that meets the first launch leaves ShowAppOpenOnLoad as it was when
    // SkipFirstAppopen is set; later calls write it.
    if (first && SkipFirstAppopen) return;
    if (Admob) Admob->ShowAppOpenOnLoad = value;
}

// ---------------------------------------------------------------- start-up

void AdsManager::Initialize_AdNetworks() {
    if (Initialized) {
        MonetizationLogger::LogError("Ads v3.0.0 Beta already Initialized");
        return;
    }
    // Set before the coroutine starts, so a second call is refused even while the start-up is
    // still waiting for a connection or for consent.
    Initialized = true;
    if (InternetPanel) InternetPanel->Initialize();
    // The design-event service needs nothing but to be told the kit is up.
    engine::trace::Emit("analytics_report", {{"service", "design_events"}, {"report", "initialize"}});
    StartCoroutine(StartupRoutine());
    MonetizationLogger::Log("Initializing Ads v3.0.0 Beta");
}

// Entered after a first check has failed, so it waits before testing again. It has no limit:
// without a connection the start-up stays here and no ad SDK starts.
Coroutine AdsManager::InternetWait() {
    WaitForSecondsRealtime second{1.0f};
    do {
        co_await second;
    } while (!AdConstants::InternetAvailable());
}

Coroutine AdsManager::StartupRoutine() {
    // One real-time second, shared by every wait of the sequence.
    WaitForSecondsRealtime second{1.0f};
    if (!AdConstants::InternetAvailable()) {
        Coroutine wait = InternetWait();
        co_await std::move(wait);
    }
    StartupStep("fetch");
    // The sequence does not wait for the fetch. Later steps, such as the memory check before
    // mediation, use whatever values the settings cache holds by then.
    if (RemoteConfig)
        RemoteConfig->InitializeRemoteConfig();
    else
        Debug::LogError("[AdsManager] RemoteConfig is not set; the remote settings keep their defaults");
    StartupStep("consent");
    // Has to end before an ad network starts, because ad requests read the flags saved here.
    Coroutine consent = Gather_Consent();
    co_await std::move(consent);
    StartupStep("forwarding");
    // From here on a late consent answer is forwarded by ApplyConsentSettingsIfChanged, which does
    // nothing before this first call.
    ApplyConsentSettings();
    co_await second;
    StartupStep("mobile_ads");
    if (Admob) Admob->Initialize();
    // The check also installs the banner handlers, so they are in place before the adapter is
    // enabled. With mediation, three one-second waits lie between the mobile-ads start and
    // analytics; without it, one.
    if (AdmostShouldInitialize()) {
        co_await second;
        StartupStep("mediation");
        if (Admost) Admost->set_enabled(true);
        co_await second;
        StartupStep("mediation_check");
        // The second before this check gives the adapter enabled above time to bring its SDK up.
        CheckInitAdmost();
        co_await second;
    } else {
        co_await second;
    }
    StartupStep("analytics_messaging");
    FirebaseManager::Initialize();
    co_await second;
    StartupStep("memory_report");
    ReportAnalytics();
}

Coroutine AdsManager::Gather_Consent() {
    // Without the consent component the sequence goes on, and forwarding uses the flags saved
    // earlier or their defaults.
    if (!ConsentSettings) {
        MonetizationLogger::LogError("ConsentSettings is not set; ads start with the saved consent flags");
        co_return;
    }
    Ref<AdsManager> self(this);
    ConsentSettings->GatherConsent(TestAds, IsForFamily, [self](const std::optional<std::string>& error) {
        if (AdsManager* m = self.get()) m->OnConsentGathered(error);
    });
    // Tested after GatherConsent, so each start-up asks again. If a gathering has completed
    // before, the saved flags serve for now and a different answer is forwarded when it arrives.
    if (ConsentSettings->CanInitializeAds()) co_return;
    Coroutine wait = ConsentSettings->WaitForConsentForm();
    co_await std::move(wait);
}

void AdsManager::OnConsentGathered(const std::optional<std::string>& error) {
    // Only logs; the controller saves the decision itself. The status name is read when the queued
    // action runs, not when it is queued.
    ThreadDispatcher::Enqueue([error] {
        if (error)
            MonetizationLogger::LogError(*error);
        else
            MonetizationLogger::Log("Consent is gathered with status : " + AdmobConsentController::ConsentStatusName());
    });
}

// Rounds up to a tenth of a 1024 MB gigabyte and keeps the result; a negative RamSize means not
// measured yet. 1900 MB gives 18.55, rounded up to 19, so 1.9; 1950 MB gives 19.04, rounded up to
// 20, so 2.0.
float AdsManager::Ram() {
    if (RamSize < 0.0f)
        RamSize = std::ceil(static_cast<float>(SystemInfo::systemMemorySize) / 102.4f) / 10.0f;
    return RamSize;
}

bool AdsManager::AdmostShouldInitialize() {
    // Because Ram rounds up, a device reporting 1950 MB counts as 2.0 and passes, while one with
    // 1900 MB needs the remote setting.
    if (Ram() < 2.0f && !RemoteSettings().ShowMediationOn2GB) return false;
    InstallAdmostBannerHandlers();
    return true;
}

void AdsManager::CheckInitAdmost() {
    auto sdk = Mediation();
    // Both full-screen ads are preloaded only if the SDK is up by now; otherwise loading is left
    // to the spinner and to ShowMediatedAtOnce.
    if (sdk && sdk->IsInitialized()) {
        Debug::Log("AMR SDK already initialized");
        if (Admost) {
            Admost->LoadRewardedVideo();
            Admost->LoadInterstitial();
        }
    } else {
        Debug::Log("Not Initializing AMR SDK for Admost");
    }
}

void AdsManager::ReportAnalytics() {
    MonetizationLogger::Log(std::string("isPersonalized = ") +
                            (AdmobConsentController::isPersonalized() ? "True" : "False") +
                            ", isEurArea = " + (AdmobConsentController::isEurArea() ? "True" : "False"));
    // The flags above are logged at each start-up, but the report below goes out once per app
    // version, because the stored version is updated before sending.
    if (PlayerPrefs::GetString("AppVersion", "") == Application::version) return;
    PlayerPrefs::SetString("AppVersion", Application::version);
    // Whole gigabytes, rounded up and capped at 8: 3.7 is reported as "4GB" and 12 as "8GB".
    const int n = std::clamp(static_cast<int>(std::ceil(Ram())), 0, 8);
    const std::string memoryClass = std::to_string(n) + "GB";
    platform::DesignEvent::Send(AnalyticsTypeName(AnalyticsType::Extras) + ":Ram:" + memoryClass);
    platform::DesignEvent::SetCustomDimension01(memoryClass);
    platform::DesignEvent::SetCustomDimension02(AdmobConsentController::ConsentStatusName());
}

// ---------------------------------------------------------------- consent forwarding

void AdsManager::ApplyConsentSettings() {
    const bool eea = AdmobConsentController::isEurArea();
    const bool personalized = AdmobConsentController::isPersonalized();
    // Remembered even when no attribution service is registered, so later comparisons are made
    // against the decision this call worked with.
    g_forwardedConsent = std::make_pair(eea, personalized);
    if (auto attribution = platform::ServiceRegistry::Get<platform::IAttribution>()) {
        platform::ThirdPartySharing record;
        record.AddGranularOption("google_dma", "eea", eea ? "1" : "0");
        record.AddGranularOption("google_dma", "ad_personalization", personalized ? "1" : "0");
        // The single personalisation flag answers for both the personalisation and the user-data
        // option.
        record.AddGranularOption("google_dma", "ad_user_data", personalized ? "1" : "0");
        attribution->TrackThirdPartySharing(record);
    }
    FirebaseManager::UpdateConsentStatus();
    MonetizationLogger::Log("Applying Consent Settings.");
}

void AdsManager::ApplyConsentSettingsIfChanged() {
    // Before the first forwarding the start-up will send the decision itself. Afterwards only a
    // changed pair goes out: if (true, false) was forwarded and a form then saves (true, true), it
    // is sent again.
    if (!g_forwardedConsent) return;
    if (*g_forwardedConsent ==
        std::make_pair(AdmobConsentController::isEurArea(), AdmobConsentController::isPersonalized()))
        return;
    ApplyConsentSettings();
}

// ---------------------------------------------------------------- privacy policy, device id

void AdsManager::VisitPrivacyPolicy() {
    // Opening the page takes the player out of the app; moving the timer keeps the return from
    // bringing up an app-open ad within the delay.
    AppOpenTimer = Time::time + NextAppOpenDelay;
    if (PrivacyPolicy.empty())
        MobileToast::Show("PrivacyPolicy is missing!", false);
    else
        Application::OpenURL(PrivacyPolicy);
}

std::optional<std::string> AdsManager::GetAdvertisingID() {
    // An exception from the bridge ends as no value, like a missing bridge or activity, so callers
    // have a single case for an id they cannot get.
    try {
        auto bridge = platform::ServiceRegistry::Get<platform::IAndroidBridge>();
        if (!bridge) return std::nullopt;
        auto activity = MobileToast::GetCurrentActivity();
        if (!activity) return std::nullopt;
        return bridge->GetAdvertisingId(*activity);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace game

/*
 * Drives a mediation SDK from a scene component. Start copies the scene's ids and the consent
 * answers into config, starts the SDK and hands it a set of callbacks. Callbacks that touch the
 * component or the managers post that work to the main thread; the others only log. A failed load,
 * a failed show or a dismissal of an interstitial or rewarded video queues a delayed reload, which
 * leads back into the load methods. The operations reach the SDK through StartedSdk and do nothing
 * until it has started.
 */
#include "monetization/AMRDemoScript.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "monetization/AdFormat.h"
#include "monetization/AdmobConsentController.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/MainThreadCallback.h"
#include "services/ServiceRegistry.h"

namespace game {

// The strings are the names by which reflection knows these members, so a renamed C++ member needs
// its old string kept for scenes and buttons that refer to it. The config field is not listed:
// Start rebuilds it from the id fields.
void AMRDemoScript::Reflect(engine::TypeBuilder<AMRDemoScript>& t) {
    t.Field("ApplicationIdAndroid", &AMRDemoScript::ApplicationIdAndroid)
        .Field("ApplicationIdIOS", &AMRDemoScript::ApplicationIdIOS)
        .Field("BannerIdAndroid", &AMRDemoScript::BannerIdAndroid)
        .Field("BannerIdIOS", &AMRDemoScript::BannerIdIOS)
        .Field("InterstitialIdAndroid", &AMRDemoScript::InterstitialIdAndroid)
        .Field("InterstitialIdIOS", &AMRDemoScript::InterstitialIdIOS)
        .Field("RewardedVideoIdAndroid", &AMRDemoScript::RewardedVideoIdAndroid)
        .Field("RewardedVideoIdIOS", &AMRDemoScript::RewardedVideoIdIOS)
        .Field("OfferWallIdAndroid", &AMRDemoScript::OfferWallIdAndroid)
        .Field("OfferWallIdIOS", &AMRDemoScript::OfferWallIdIOS)
        .Method("LoadBanner", &AMRDemoScript::LoadBanner)
        .Method("HideBanner", &AMRDemoScript::HideBanner)
        .Method("DestroyBanner", &AMRDemoScript::DestroyBanner)
        .Method("LoadInterstitial", &AMRDemoScript::LoadInterstitial)
        .Method("LoadRewardedVideo", &AMRDemoScript::LoadRewardedVideo)
        .Method("ShowInterstitial", &AMRDemoScript::ShowInterstitial)
        .Method("ShowRewardedVideo", &AMRDemoScript::ShowRewardedVideo)
        .Method("LoadOfferWall", &AMRDemoScript::LoadOfferWall)
        .Method("ShowOfferWall", &AMRDemoScript::ShowOfferWall)
        .Method("SpendVirtualCurrency", &AMRDemoScript::SpendVirtualCurrency)
        .Method("StartTestSuite", &AMRDemoScript::StartTestSuite);
}
ENGINE_REGISTER_COMPONENT(AMRDemoScript);

namespace {

// The shortest text that reads back as the same number ("1.5", "0.25", "3").
std::string NumberText(double v) {
    // Without a precision argument, to_chars picks the shortest form that round-trips, whatever
    // the locale. It writes no terminating zero, so the string is cut at r.ptr. A double needs at
    // most 24 characters this way, which is why 64 always suffice and the error code is not read.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The consent, GDPR and child answers travel in the configuration as text, not as booleans.
const char* Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

// Static, so the callbacks can log without a live component.
void AMRDemoScript::Log(const std::string& text) { engine::Debug::Log(kLogTag + text); }

// The state is asked again on each call, not cached. The returned pointer shares ownership, so the
// SDK stays alive for as long as the caller holds it, even if sdk_ changes meanwhile.
std::shared_ptr<platform::IMediationSdk> AMRDemoScript::StartedSdk() const {
    return sdk_ && sdk_->IsStarted() ? sdk_ : nullptr;
}

// ------------------------------------------------------------------ start

void AMRDemoScript::Start() {
    // Starting from a fresh value leaves nothing of an earlier configuration behind; fields not
    // set below keep their defaults.
    config = platform::MediationConfig{};
    config.applicationIdAndroid = ApplicationIdAndroid;
    config.applicationIdIOS = ApplicationIdIOS;
    config.bannerIdAndroid = BannerIdAndroid;
    config.bannerIdIOS = BannerIdIOS;
    config.interstitialIdAndroid = InterstitialIdAndroid;
    config.interstitialIdIOS = InterstitialIdIOS;
    config.rewardedVideoIdAndroid = RewardedVideoIdAndroid;
    config.rewardedVideoIdIOS = RewardedVideoIdIOS;
    config.offerWallIdAndroid = OfferWallIdAndroid;
    config.offerWallIdIOS = OfferWallIdIOS;
    // The decision the consent step gathered, not a fixed consent.
    config.userConsent = Flag(AdmobConsentController::isPersonalized());
    config.subjectToGDPR = Flag(AdmobConsentController::isEurArea());
    AdsManager* manager = AdsManager::Instance();
    // With no ads manager the answer is "0".
    config.isUserChild = Flag(manager && manager->IsForFamily);

    sdk_ = platform::ServiceRegistry::Get<platform::IMediationSdk>();
    if (!sdk_) {
        engine::Debug::LogError(std::string(kLogTag) +
                                "AMRDemoScript.Start: no mediation SDK is installed in the service registry");
        // Leaving here keeps sdk_ null, so StartedSdk returns null and the operations and
        // lifecycle calls below become no-ops instead of failing.
        return;
    }
    sdk_->Start(config);
    RegisterCallbacks(*sdk_);
}

// Handlers that capture nothing only write a log line, on whichever thread the SDK calls them.
// Handlers that capture post may log at once too, but they reach the component, AdsManager and
// AnalyticsManager only inside the posted work.
void AMRDemoScript::RegisterCallbacks(platform::IMediationSdk& sdk) {
    // Posts work to the main thread, where it runs only while this component lives.
    auto post = [self = engine::Ref<AMRDemoScript>(this)](std::function<void(AMRDemoScript&)> work) {
        // Each callback that captures post holds a copy of this handle, not a raw pointer to the
        // component; the work receives the component as its argument.
        PostToMainThread(self, std::move(work));
    };
    platform::MediationCallbacks cb;

    cb.onBannerReady = [post](const std::string& network, double ecpm) {
        Log("OnBannerReady: " + network + " with ecpm: " + NumberText(ecpm));
        post([](AMRDemoScript& s) {
            // The SDK is fetched when the posted work runs, because its state may have changed
            // since the event.
            if (auto sdk = s.StartedSdk()) sdk->ShowBanner();
            AdsManager* m = AdsManager::Instance();
            // The manager's hook may be unset, hence the second test. It runs after ShowBanner.
            if (m && m->OnADMOSTBannerLoaded) m->OnADMOSTBannerLoaded();
        });
    };
    cb.onBannerFail = [post](const std::string& error) {
        Log("OnBannerFail: " + error);
        // Banners get no delayed reload here, unlike the full-screen formats; the failure is only
        // passed to the manager's hook.
        post([](AMRDemoScript&) {
            AdsManager* m = AdsManager::Instance();
            if (m && m->OnADMOSTBannerFailed) m->OnADMOSTBannerFailed();
        });
    };
    cb.onBannerClick = [post](const std::string& network) {
        // The name is captured by value: the posted work can run after this callback has returned,
        // when the reference may no longer be valid. The same holds for the ad records and texts
        // captured below.
        post([network](AMRDemoScript&) { Log("OnBannerClick: " + network); });
    };
    cb.onBannerImpression = [post](const platform::MediationAdRecord& ad) {
        post([ad](AMRDemoScript&) {
            AnalyticsManager::ReportRevenue_Admost(ad, AdFormat::Banner);
            Log("OnBannerImpression");
        });
    };

    cb.onInterstitialReady = [](const std::string& network, double ecpm) {
        Log("OnInterstitialReady: " + network + " with ecpm: " + NumberText(ecpm));
    };
    cb.onInterstitialFail = [post](const std::string& error) {
        Log("OnInterstitialFail: " + error);
        post([](AMRDemoScript& s) { s.ScheduleInterstitialReload(); });
    };
    cb.onInterstitialShow = [post] { post([](AMRDemoScript&) { Log("OnInterstitialShow"); }); };
    cb.onInterstitialFailToShow = [post] {
        Log("OnInterstitialFailToShow");
        post([](AMRDemoScript& s) { s.ScheduleInterstitialReload(); });
    };
    cb.onInterstitialClick = [](const std::string& network) { Log("OnInterstitialClick: " + network); };
    cb.onInterstitialDismiss = [post] {
        Log("OnInterstitialDismiss");
        post([](AMRDemoScript& s) { s.ScheduleInterstitialReload(); });
    };
    cb.onInterstitialImpression = [post](const platform::MediationAdRecord& ad) {
        post([ad](AMRDemoScript&) {
            AnalyticsManager::ReportRevenue_Admost(ad, AdFormat::Interstitial);
            Log("OnInterstitialImpression");
        });
    };
    cb.onInterstitialStatusChange = [post](int state) {
        Log("OnInterstitialStatusChange: " + std::to_string(state));
        // The state number is only logged. Whether to reload is decided from what the SDK reports
        // when the posted work runs.
        post([](AMRDemoScript& s) { s.InterstitialStatusChanged(); });
    };

    cb.onVideoReady = [](const std::string& network, double ecpm) {
        Log("OnVideoReady: " + network + " with ecpm: " + NumberText(ecpm));
    };
    cb.onVideoFail = [post](const std::string& message) {
        Log("OnVideoFail called and reason is: " + message);
        post([](AMRDemoScript& s) { s.ScheduleRewardedVideoReload(); });
    };
    cb.onVideoShow = [post] { post([](AMRDemoScript&) { Log("OnVideoShow"); }); };
    cb.onVideoFailToShow = [post] {
        Log("OnVideoFailToShow");
        post([](AMRDemoScript& s) { s.ScheduleRewardedVideoReload(); });
    };
    cb.onVideoClick = [post](const std::string& network) {
        post([network](AMRDemoScript&) { Log("OnVideoClick: " + network); });
    };
    cb.onVideoComplete = [post] {
        post([](AMRDemoScript&) {
            Log("OnVideoComplete");
            // The reward hangs on the complete event alone. A video that is dismissed without one
            // triggers a reload but no reward from here.
            if (AdsManager* m = AdsManager::Instance()) m->InvokeReward();
        });
    };
    cb.onVideoDismiss = [post] {
        post([](AMRDemoScript& s) {
            Log("OnVideoDismiss");
            s.ScheduleRewardedVideoReload();
        });
    };
    cb.onVideoStatusChange = [post](int state) {
        post([state](AMRDemoScript& s) {
            Log("OnVideoStatusChange: " + std::to_string(state));
            s.RewardedVideoStatusChanged();
        });
    };
    cb.onVideoImpression = [post](const platform::MediationAdRecord& ad) {
        post([ad](AMRDemoScript&) {
            Log("OnVideoImpression");
            AnalyticsManager::ReportRevenue_Admost(ad, AdFormat::Rewarded);
        });
    };

    cb.onVirtualCurrencyDidSpend = [post](const std::string& network, const std::string& currency,
                                          double amount) {
        post([network, currency, amount](AMRDemoScript&) {
            Log("OnVirtualCurrencyDidSpend: " + network + " currency: " + currency +
                " amount: " + NumberText(amount));
        });
    };
    cb.onPrivacyConsentRequired = [](const std::string& status) { Log("privacyConsentRequired: " + status); };

    // The set is handed over in one piece after every handler has been assigned.
    sdk.SetCallbacks(std::move(cb));
}

// ------------------------------------------------------------------ reloads

void AMRDemoScript::ScheduleInterstitialReload() {
    // Load failures, failed shows, dismissals and idle status changes all end here. An ad that
    // keeps failing is therefore requested again after each failure, with the delay in between and
    // no limit on the number of tries.
    Invoke("LoadInterstitial", 2.0f, [this] { LoadInterstitial(); });
}

void AMRDemoScript::ScheduleRewardedVideoReload() {
    Invoke("LoadRewardedVideo", 2.0f, [this] { LoadRewardedVideo(); });
}

void AMRDemoScript::InterstitialStatusChanged() {
    auto sdk = StartedSdk();
    // A loading or ready ad needs no help. If neither holds, or the SDK has not started, a reload
    // is queued; LoadInterstitial checks again when it runs and skips the request if the SDK is
    // still not started.
    if (sdk && (sdk->IsInterstitialReady() || sdk->IsInterstitialLoading())) return;
    ScheduleInterstitialReload();
}

void AMRDemoScript::RewardedVideoStatusChanged() {
    auto sdk = StartedSdk();
    // The same rule as for interstitials: ready false and loading true returns here, while both
    // false queues a reload.
    if (sdk && (sdk->IsRewardedVideoReady() || sdk->IsRewardedVideoLoading())) return;
    ScheduleRewardedVideoReload();
}

// ------------------------------------------------------------------ operations

void AMRDemoScript::LoadBanner() {
    auto sdk = StartedSdk();
    if (!sdk) return;
    sdk->LoadBanner(platform::MediationBannerAnchor::Bottom, true);
    sdk->LoadBanner(20, 20, true);
}

void AMRDemoScript::HideBanner() {
    // The line is logged before the SDK is looked up, so it shows that the call was made, not that
    // a banner was hidden. The other operations that log do the same.
    Log("Hide Banner");
    if (auto sdk = StartedSdk()) sdk->HideBanner();
}

void AMRDemoScript::DestroyBanner() {
    Log("Destroy Banner");
    if (auto sdk = StartedSdk()) sdk->DestroyBanner();
}

void AMRDemoScript::LoadInterstitial() {
    Log("Load Interstitial");
    auto sdk = StartedSdk();
    // A ready ad is kept, so a reload that was queued earlier and fires late does no harm to it.
    if (sdk && !sdk->IsInterstitialReady()) sdk->LoadInterstitial();
}

void AMRDemoScript::LoadRewardedVideo() {
    Log("Load RewardedVideo");
    auto sdk = StartedSdk();
    if (sdk && !sdk->IsRewardedVideoReady()) sdk->LoadRewardedVideo();
}

// Pointers to member functions let one body serve the interstitial, the rewarded video and the
// offer wall. One call either shows or loads, never both: if nothing is ready, the load starts and
// the ad is not shown when it arrives, so the caller has to ask again.
void AMRDemoScript::ShowOrLoad(bool (platform::IMediationSdk::*ready)() const,
                               void (platform::IMediationSdk::*show)(),
                               void (platform::IMediationSdk::*load)()) {
    auto sdk = StartedSdk();
    if (!sdk) return;
    if (((*sdk).*ready)())
        ((*sdk).*show)();
    else
        ((*sdk).*load)();
}

void AMRDemoScript::ShowInterstitial() {
    Log("Show Interstitial");
    ShowOrLoad(&platform::IMediationSdk::IsInterstitialReady, &platform::IMediationSdk::ShowInterstitial,
               &platform::IMediationSdk::LoadInterstitial);
}

void AMRDemoScript::ShowRewardedVideo() {
    Log("Show RewardedVideo");
    ShowOrLoad(&platform::IMediationSdk::IsRewardedVideoReady, &platform::IMediationSdk::ShowRewardedVideo,
               &platform::IMediationSdk::LoadRewardedVideo);
}

void AMRDemoScript::LoadOfferWall() {
    Log("Load OfferWall");
    if (auto sdk = StartedSdk()) sdk->LoadOfferWall();
}

void AMRDemoScript::ShowOfferWall() {
    Log("Show OfferWall");
    ShowOrLoad(&platform::IMediationSdk::IsOfferWallReady, &platform::IMediationSdk::ShowOfferWall,
               &platform::IMediationSdk::LoadOfferWall);
}

void AMRDemoScript::SpendVirtualCurrency() {
    Log("Spend Virtual Currency");
    // The spend is reported through onVirtualCurrencyDidSpend, which here only logs it; this
    // component credits nothing itself.
    if (auto sdk = StartedSdk()) sdk->SpendVirtualCurrency();
}

void AMRDemoScript::StartTestSuite() {
    Log("Start Test Suite");
    if (auto sdk = StartedSdk())
        sdk->StartTestSuite(
            {config.bannerIdAndroid, config.interstitialIdAndroid, config.rewardedVideoIdAndroid});
}

// ------------------------------------------------------------------ app lifecycle

void AMRDemoScript::OnApplicationPause(bool paused) {
    auto sdk = StartedSdk();
    // Pause and resume events that arrive before the SDK has finished initialising are dropped.
    if (!sdk || !sdk->IsInitialized()) return;
    if (paused) {
        // The order mirrors the Android activity lifecycle: pause then stop on the way out, start
        // then resume on the way back.
        sdk->OnPause();
        sdk->OnStop();
    } else {
        sdk->OnStart();
        sdk->OnResume();
    }
}

void AMRDemoScript::OnApplicationQuit() {
    // Only a started SDK is required here, not a finished initialisation.
    if (auto sdk = StartedSdk()) sdk->OnDestroy();
}

}  // namespace game

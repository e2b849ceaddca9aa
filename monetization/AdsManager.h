#pragma once
// The kit's one face towards the game: banners, interstitials and rewarded ads at named
// placements, their pacing, the pending reward and the loading bar before full-screen ads.
// One per process (Instance), kept across scene changes. Everything here runs on the main
// thread; SDK callbacks come in through the dispatcher.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "services/mobileads/AdPosition.h"
#include "services/mobileads/AppState.h"

namespace platform {
class IMediationSdk;
}

namespace game {

class AdNetworkAdmob;
class AMRDemoScript;
class AdSpinner;
class AdmobConsentController;
class FetchRemoteSettings;
class InternetPanelManager;
struct AdsRemoteSettings;

class AdsManager final : public engine::Component {
    ENGINE_COMPONENT(AdsManager)
public:
    enum class BannerWidth { Full = 0, Half = 1 };

    // What a rewarded request runs once a network reports the reward earned. It belongs to the
    // scene object that asked: when that object is gone by the time of the grant (the player
    // changed scenes while the reward waited), the action counts as not set and does nothing.
    class RewardAction {
    public:
        RewardAction() = default;
        RewardAction(std::nullptr_t) {}
        RewardAction(engine::Object* owner, std::function<void()> fn)
            : owner_(owner), fn_(std::move(fn)), owned_(true) {}
        template <class T>
        RewardAction(T* owner, void (T::*method)())
            : RewardAction(owner, [owner, method] { (owner->*method)(); }) {}
        // An action that touches no scene object (tests, static bookkeeping).
        static RewardAction Unowned(std::function<void()> fn) {
            RewardAction a;
            a.fn_ = std::move(fn);
            return a;
        }
        bool IsSet() const { return fn_ && (!owned_ || engine::IsAlive(owner_)); }
        explicit operator bool() const { return IsSet(); }
        void operator()() const {
            if (IsSet()) fn_();
        }

    private:
        engine::Ref<engine::Object> owner_;
        std::function<void()> fn_;
        bool owned_ = false;
    };

    // The kit's singleton; none until the splash scene's manager was created.
    static AdsManager* Instance();

    // --- scene fields ---
    bool SkipFirstAppopen = true;
    bool IsForFamily = false;
    bool TestAds = false;
    std::string BannerID, MrecID, InterstitialID, RewardedID, AppOpenID, CollapsibleID;
    BannerWidth BannerSize = BannerWidth::Full;
    platform::AdPosition BannerPos = platform::AdPosition::Bottom;
    platform::AdPosition MrecPos = platform::AdPosition::BottomLeft;
    std::string PrivacyPolicy;
    int NextAppOpenDelay = 5;
    engine::Ref<AdNetworkAdmob> Admob;
    engine::Ref<AMRDemoScript> Admost;
    engine::Ref<AdSpinner> AdsSpinner;
    engine::Ref<InternetPanelManager> InternetPanel;
    engine::Ref<AdmobConsentController> ConsentSettings;
    engine::Ref<FetchRemoteSettings> RemoteConfig;

    // --- run-time state ---
    bool Initialized = false;
    // The device's memory in GB, one decimal rounded up; -1 until first computed.
    float RamSize = -1.0f;
    bool BannerStatus = false;
    bool MrecStatus = false;
    bool BannerWasActive = false;
    bool MrecWasActive = false;
    // Called by the mediation adapter when its banner loads or fails; installed at start-up.
    std::function<void()> OnADMOSTBannerLoaded;
    std::function<void()> OnADMOSTBannerFailed;
    // The pending reward of the last connected rewarded request.
    RewardAction OnRewardComplete;
    float InterstitialTimer = 0.0f;
    float AppOpenTimer = 0.0f;

    // --- what the game calls ---
    void ShowInterstitial(const std::string& placementName);
    void ShowRewarded(RewardAction rewardAction, const std::string& placementName);
    void ShowBanner();
    void HideBanner();
    static const AdsRemoteSettings& RemoteSettings();
    static void SetRemoteSettings(const AdsRemoteSettings& settings);

    // --- the rest of the kit ---
    void DestroyBanner();
    void RepositionBanner(platform::AdPosition position, BannerWidth width);
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    void RepositionMREC(platform::AdPosition position);
    void HideAllBanners();
    void ResumeAllBanners();
    void ShowCollapsibleBanner();
    void HideCollapsibleBanner();
    void DestroyCollapsibleBanner();
    void ResetInterstitialTime();
    void ExtendAppOpenTime();
    void ExtendInterstitialTime();
    void SetAppOpenAutoShow(bool value);
    void VisitPrivacyPolicy();
    static std::optional<std::string> GetAdvertisingID();
    void InvokeReward();
    void GrantReward();
    // Runs on the app-state notifier's thread: only posts.
    void OnAppStateChanged(platform::AppState state);
    void ShowAppOpen();
    void InterstitialAdShowAfterSpinner();
    void PlayVideoAdAfterSpinner();
    // Points the mediation banner handlers at this manager's banner rules.
    void InstallAdmostBannerHandlers();

    // --- start-up (after the policy was accepted) ---
    // Once: the connectivity panel, the design-event service and the start-up sequence.
    void Initialize_AdNetworks();
    float Ram();
    // False on a device under 2 GB unless the remote settings allow mediation there; else installs
    // the mediation banner handlers and gives true.
    bool AdmostShouldInitialize();
    void CheckInitAdmost();
    // The consent decision to the kit's log; the memory class once per app version.
    void ReportAnalytics();

    // Forwards the saved consent decision to the attribution and analytics-and-messaging services.
    static void ApplyConsentSettings();
    // Forwards again when the decision differs from the one last forwarded; nothing before the
    // first forwarding (the start-up sends that one).
    static void ApplyConsentSettingsIfChanged();

    // True only the first time it is read since installation.
    static bool isFirstLaunch();

    // A value of content/settings/ads.json ("section", "key"); empty when absent.
    static std::string KitSetting(const std::string& section, const std::string& key);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AdmostBannerLoaded();
    void AdmostBannerFailed();
    void OnRewardedConnectivity(bool connected, RewardAction rewardAction, const std::string& placementName);
    void ActivateSpinner(int adType);
    void CloseSpinner();
    void FillEmptyUnitIds();
    // How one full-screen format is served: by the mediation network when it has one ready, else
    // after the retry by the mediation network or, failing that, the mobile-ads network.
    struct FullScreenPath {
        bool (platform::IMediationSdk::*ready)() const;
        void (platform::IMediationSdk::*show)();
        void (platform::IMediationSdk::*load)();
        bool (AdNetworkAdmob::*fallbackHas)(bool doRequest);
        void (AdNetworkAdmob::*fallbackShow)();
    };
    static const FullScreenPath kInterstitialPath;
    static const FullScreenPath kRewardedPath;
    // Shows the mediation network's ready ad and closes the spinner (true); else asks it to load.
    bool ShowMediatedAtOnce(const FullScreenPath& path);
    // The end of the retry: whichever network has the ad shows it; the spinner closes either way.
    void ShowAfterRetry(const FullScreenPath& path);
    engine::Coroutine StartupRoutine();
    engine::Coroutine Gather_Consent();
    engine::Coroutine InternetWait();
    // The start-up's completion of the consent step; any thread.
    void OnConsentGathered(const std::optional<std::string>& error);
    engine::Coroutine InterstitialRetry();
    engine::Coroutine RewardedRetry();

    // Taken when this manager becomes the kit's; read by the notifier's thread, never written after.
    engine::Ref<AdsManager> self_;
};

}  // namespace game

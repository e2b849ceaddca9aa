#pragma once
// The mediation network: starts its SDK once the start-up sequence enables this component, turns
// every SDK event into a kit action on the main thread, and reloads full-screen ads after failures.
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "services/mediation/IMediationSdk.h"
#include "services/mediation/MediationConfig.h"

namespace game {

class AMRDemoScript final : public engine::Component {
    ENGINE_COMPONENT(AMRDemoScript)
public:
    // Ids issued by the mediation network, set in the scene.
    std::string ApplicationIdAndroid;
    std::string ApplicationIdIOS;
    std::string BannerIdAndroid;
    std::string BannerIdIOS;
    std::string InterstitialIdAndroid;
    std::string InterstitialIdIOS;
    std::string RewardedVideoIdAndroid;
    std::string RewardedVideoIdIOS;
    std::string OfferWallIdAndroid;
    std::string OfferWallIdIOS;

    // Built when the component starts; kept for the test suite.
    platform::MediationConfig config;

    // Called by the ad manager.
    void LoadBanner();
    void HideBanner();
    void DestroyBanner();
    void LoadInterstitial();
    void LoadRewardedVideo();

    // For scene buttons.
    void ShowInterstitial();
    void ShowRewardedVideo();
    void LoadOfferWall();
    void ShowOfferWall();
    void SpendVirtualCurrency();
    void StartTestSuite();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Every log line of this component starts with it.
    static constexpr const char* kLogTag = "<AMR> ";

private:
    // The SDK when it has been started by this game; none before (calls are then skipped).
    std::shared_ptr<platform::IMediationSdk> StartedSdk() const;
    void RegisterCallbacks(platform::IMediationSdk& sdk);
    // Shows the format when the SDK has it ready, else starts a load.
    void ShowOrLoad(bool (platform::IMediationSdk::*ready)() const, void (platform::IMediationSdk::*show)(),
                    void (platform::IMediationSdk::*load)());
    void ScheduleInterstitialReload();
    void ScheduleRewardedVideoReload();
    // A status change brings a reload only when the SDK has nothing ready or loading for the format.
    void InterstitialStatusChanged();
    void RewardedVideoStatusChanged();
    static void Log(const std::string& text);

    std::shared_ptr<platform::IMediationSdk> sdk_;
};

}  // namespace game

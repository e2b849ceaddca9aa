#pragma once
// The state that the mobile-ads stand-in shares with the banner views and ads it hands out. The SDK
// object owns it; views and ads hold it weakly, so they go quiet once the SDK is gone.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/mobileads/AdError.h"
#include "services/mobileads/AdPosition.h"
#include "services/mobileads/AdRequest.h"
#include "services/mobileads/AdSize.h"
#include "services/mobileads/AdValue.h"
#include "services/mobileads/AppState.h"
#include "services/mobileads/InitializationStatus.h"
#include "services/mobileads/MobileAdFormat.h"
#include "services/mobileads/MobileAdsSettings.h"
#include "services/mobileads/RequestConfiguration.h"
#include "services/mobileads/ScreenRect.h"
#include "services/SdkWorker.h"
#include "services/SeededRandom.h"

namespace platform {

class FullScreenAdSession;
class SimulatedBannerView;

struct RecordedAdRequest {
    MobileAdFormat format;
    std::string adUnitId;
    AdRequest request;
};

class MobileAdsRuntime {
public:
    struct LoadPlan {
        std::chrono::milliseconds latency{0};
        std::optional<AdError> error;
        AdValue value;
    };

    explicit MobileAdsRuntime(MobileAdsSettings settings);

    SdkWorker& Worker() { return worker_; }
    const SdkWorker& Worker() const { return worker_; }
    const MobileAdsSettings& Settings() const { return settings_; }

    // Records the request (and traces it) and decides its fate now, so that answers follow the order of
    // requests.
    LoadPlan PlanLoad(MobileAdFormat format, const std::string& adUnitId, const AdRequest& request);
    void QueueLoadResult(MobileAdFormat format, std::optional<AdError> result);
    std::vector<RecordedAdRequest> Requests() const;

    // Initialisation: returns the latency to wait when this call starts it, nothing when it is
    // already running or done (then the callback is queued or answered by CompleteInitialization).
    bool BeginInitialization(std::function<void(const InitializationStatus&)> onComplete,
                             std::chrono::milliseconds& latency,
                             std::optional<InitializationStatus>& alreadyDone);
    void CompleteInitialization();
    bool IsInitialized() const;

    void SetRequestConfiguration(const RequestConfiguration& c);
    RequestConfiguration GetRequestConfiguration() const;

    AppState CurrentAppState() const;
    // True when the state changed.
    bool SetAppState(AppState state);

    // The one full-screen ad on screen.
    bool TryOpen(const std::shared_ptr<FullScreenAdSession>& ad);
    bool ReleaseIfOpen(const FullScreenAdSession* ad);
    std::shared_ptr<FullScreenAdSession> TakeOpen();
    bool HasOpenAd() const;
    std::optional<MobileAdFormat> OpenFormat() const;

    void SetScreenSize(int width, int height);
    AdSize ResolveSize(AdSize size) const;
    AdSize AnchoredAdaptiveSize(int width) const;
    ScreenRect Place(AdSize size, AdPosition position, int x, int y) const;
    int ScreenHeight() const;
    std::pair<int, int> ScreenSize() const;

    void TrackBanner(const std::shared_ptr<SimulatedBannerView>& banner);
    std::vector<std::shared_ptr<SimulatedBannerView>> Banners() const;

private:
    LoadPlan PlanLoadLocked(MobileAdFormat format, const std::string& adUnitId, const AdRequest& request);
    const AdFormatSimulation& Simulation(MobileAdFormat format) const;
    bool NetworkReachable() const;

    MobileAdsSettings settings_;
    mutable std::mutex mutex_;
    SeededRandom random_;
    int screenWidth_;
    int screenHeight_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void(const InitializationStatus&)>> pendingInit_;
    InitializationStatus status_;
    RequestConfiguration configuration_;
    AppState appState_ = AppState::Foreground;
    std::shared_ptr<FullScreenAdSession> open_;
    std::vector<RecordedAdRequest> requests_;
    std::map<MobileAdFormat, std::deque<std::optional<AdError>>> scripted_;
    std::vector<std::weak_ptr<SimulatedBannerView>> banners_;
    // Last: stopped and joined first when the runtime goes, while everything above still lives.
    SdkWorker worker_;
};

}  // namespace platform

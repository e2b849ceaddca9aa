/*
 * Keeps the shared state of the simulated ads SDK behind one mutex: load outcomes, initialisation,
 * app state, the open full-screen ad, screen geometry and living banners. A load goes through
 * PlanLoad, which settles latency, value and error at once; waiting out the latency is left to the
 * caller. Initialisation takes two calls, BeginInitialization and then CompleteInitialization, and
 * loads planned before the second get an error. The mutex is not recursive, so methods holding it
 * read the fields directly and call no other locking method.
 */
#include "services/mobileads/MobileAdsRuntime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Trace.h"
#include "services/mobileads/SimulatedFullScreenAd.h"

namespace platform {

// Members initialise in declaration order, settings_ first, so seed and screen size are read from
// settings_; the parameter has been moved from by then.
MobileAdsRuntime::MobileAdsRuntime(MobileAdsSettings settings)
    : settings_(std::move(settings)),
      random_(settings_.seed),
      screenWidth_(settings_.screenWidth),
      screenHeight_(settings_.screenHeight),
      worker_("MobileAdsSdk", settings_.time) {}

const AdFormatSimulation& MobileAdsRuntime::Simulation(MobileAdFormat format) const {
    switch (format) {
        case MobileAdFormat::Banner:
            return settings_.banner;
        case MobileAdFormat::Mrec:
            return settings_.mrec;
        case MobileAdFormat::Interstitial:
            return settings_.interstitial;
        case MobileAdFormat::Rewarded:
            return settings_.rewarded;
        case MobileAdFormat::AppOpen:
            return settings_.appOpen;
    }
    return settings_.banner;
}

bool MobileAdsRuntime::NetworkReachable() const {
    // Without a connectivity service the network counts as reachable.
    return !settings_.connectivity ||
           settings_.connectivity->Reachability() != NetworkReachability::NotReachable;
}

MobileAdsRuntime::LoadPlan MobileAdsRuntime::PlanLoad(MobileAdFormat format, const std::string& adUnitId,
                                                      const AdRequest& request) {
    // Takes and releases mutex_ inside, so the trace below is emitted without the lock.
    LoadPlan plan = PlanLoadLocked(format, adUnitId, request);
    engine::trace::Emit("ad_request", {{"sdk", "mobile_ads"},
                                       {"format", MobileAdFormatName(format)},
                                       {"unit", adUnitId},
                                       {"extras", request.extras},
                                       {"filled", !plan.error}});
    return plan;
}

MobileAdsRuntime::LoadPlan MobileAdsRuntime::PlanLoadLocked(MobileAdFormat format,
                                                            const std::string& adUnitId,
                                                            const AdRequest& request) {
    bool reachable = NetworkReachable();  // outside the lock: asks another service
    std::lock_guard lock(mutex_);
    requests_.push_back({format, adUnitId, request});
    const AdFormatSimulation& sim = Simulation(format);
    // Every load draws the same three numbers, so one answer never shifts the next ones.
    LoadPlan plan;
    plan.latency = settings_.loadLatency.Draw(random_);
    bool fills = random_.Chance(sim.fillRate);
    plan.value = {random_.Between(sim.minValueMicros, sim.maxValueMicros), settings_.currencyCode,
                  settings_.precision};

    std::optional<AdError> scripted;
    bool isScripted = false;
    // The scripted answer is taken before the checks below, so a request that then fails for lack
    // of initialisation or an ad unit id still uses it up.
    if (auto it = scripted_.find(format); it != scripted_.end() && !it->second.empty()) {
        scripted = it->second.front();
        it->second.pop_front();
        isScripted = true;
    }
    // The first matching cause wins. The first two are answered without latency; the others keep
    // the drawn one.
    if (!initialized_) {
        plan.latency = std::chrono::milliseconds(0);
        plan.error = AdError{AdErrorCode::NotInitialized,
                             settings_.appId.empty() ? "The SDK is not initialized: missing application id"
                                                     : "The SDK is not initialized"};
    } else if (adUnitId.empty()) {
        plan.latency = std::chrono::milliseconds(0);
        plan.error = AdError{AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty"};
    } else if (isScripted) {
        // An empty scripted answer leaves error unset, so an ad loads even when the network is
        // unreachable or the fill draw failed.
        plan.error = scripted;
    } else if (!reachable) {
        plan.error = AdError{AdErrorCode::Network, "Network error: the internet is not reachable"};
    } else if (!fills) {
        plan.error = AdError{AdErrorCode::NoFill, "No fill: no ad to show for this request"};
    }
    return plan;
}

void MobileAdsRuntime::QueueLoadResult(MobileAdFormat format, std::optional<AdError> result) {
    std::lock_guard lock(mutex_);
    scripted_[format].push_back(std::move(result));
}

std::vector<RecordedAdRequest> MobileAdsRuntime::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// When initialisation has finished, alreadyDone is filled and the caller must answer onComplete
// itself, since it is not queued. While it is running, the callback is queued and the result is
// false. Otherwise this call starts it, sets latency and returns true, and the caller must see
// that CompleteInitialization runs.
bool MobileAdsRuntime::BeginInitialization(std::function<void(const InitializationStatus&)> onComplete,
                                           std::chrono::milliseconds& latency,
                                           std::optional<InitializationStatus>& alreadyDone) {
    std::lock_guard lock(mutex_);
    // An attempt without an application id leaves initialized_ false but puts an adapter entry
    // into status_, so it too counts as finished and is not retried.
    if (initialized_ || (!initializing_ && !status_.adapters.empty())) {
        alreadyDone = status_;
        return false;
    }
    if (onComplete) pendingInit_.push_back(std::move(onComplete));
    if (initializing_) return false;
    initializing_ = true;
    latency = settings_.initLatency.Draw(random_);
    return true;
}

void MobileAdsRuntime::CompleteInitialization() {
    std::vector<std::function<void(const InitializationStatus&)>> callbacks;
    InitializationStatus status;
    {
        std::lock_guard lock(mutex_);
        initializing_ = false;
        AdapterStatus own;
        if (settings_.appId.empty()) {
            own = {AdapterStatus::State::NotReady, "Missing application id", 0};
        } else {
            own = {AdapterStatus::State::Ready, "Ready", 0};
            initialized_ = true;
        }
        status_.adapters["MobileAdsSdk"] = own;
        status = status_;
        // Swapping empties the queue, so each waiting callback is run once. They run after the
        // lock is gone because one that called back into the runtime would otherwise deadlock.
        callbacks.swap(pendingInit_);
    }
    for (auto& cb : callbacks) cb(status);
}

bool MobileAdsRuntime::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void MobileAdsRuntime::SetRequestConfiguration(const RequestConfiguration& c) {
    std::lock_guard lock(mutex_);
    configuration_ = c;
}

RequestConfiguration MobileAdsRuntime::GetRequestConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

AppState MobileAdsRuntime::CurrentAppState() const {
    std::lock_guard lock(mutex_);
    return appState_;
}

bool MobileAdsRuntime::SetAppState(AppState state) {
    std::lock_guard lock(mutex_);
    if (appState_ == state) return false;
    appState_ = state;
    return true;
}

// Check and claim share one lock, so of two ads shown at the same moment one gets false. open_ is
// a strong reference that keeps the session alive until ReleaseIfOpen or TakeOpen clears it.
bool MobileAdsRuntime::TryOpen(const std::shared_ptr<FullScreenAdSession>& ad) {
    std::lock_guard lock(mutex_);
    if (open_) return false;
    open_ = ad;
    return true;
}

bool MobileAdsRuntime::ReleaseIfOpen(const FullScreenAdSession* ad) {
    std::shared_ptr<FullScreenAdSession> released;  // dies outside the lock
    std::lock_guard lock(mutex_);
    // Identity decides: an ad that was already taken or replaced gets false and leaves the current
    // one open.
    if (open_.get() != ad) return false;
    released.swap(open_);
    return true;
}

// Hands the reference to the caller and leaves open_ empty, so a later ReleaseIfOpen for the same
// ad returns false.
std::shared_ptr<FullScreenAdSession> MobileAdsRuntime::TakeOpen() {
    std::lock_guard lock(mutex_);
    return std::move(open_);
}

bool MobileAdsRuntime::HasOpenAd() const {
    std::lock_guard lock(mutex_);
    return open_ != nullptr;
}

std::optional<MobileAdFormat> MobileAdsRuntime::OpenFormat() const {
    std::lock_guard lock(mutex_);
    if (!open_) return std::nullopt;
    return open_->Format();
}

void MobileAdsRuntime::SetScreenSize(int width, int height) {
    std::lock_guard lock(mutex_);
    screenWidth_ = width;
    screenHeight_ = height;
}

AdSize MobileAdsRuntime::ResolveSize(AdSize size) const {
    std::lock_guard lock(mutex_);
    if (size.width == AdSize::kFullWidth) size.width = screenWidth_;
    return size;
}

AdSize MobileAdsRuntime::AnchoredAdaptiveSize(int width) const {
    std::lock_guard lock(mutex_);
    if (width == AdSize::kFullWidth || width > screenWidth_) width = screenWidth_;
    // Our own rule: about 15% of the shorter screen side, never below the standard 50 nor above 90.
    int shorter = std::min(screenWidth_, screenHeight_);
    // On a 360 by 800 screen the full width gives 360 * 0.15 = 54; a width of 320 gives 48, raised
    // to 50. On 800 by 1200 the full width gives 120, cut to 90.
    int height = std::clamp(static_cast<int>(std::lround(std::min(width, shorter) * 0.15)), 50, 90);
    return {width, height, true};
}

ScreenRect MobileAdsRuntime::Place(AdSize size, AdPosition position, int x, int y) const {
    std::lock_guard lock(mutex_);
    // The size may still carry kFullWidth; it is resolved here because ResolveSize would lock
    // mutex_ again.
    int w = size.width == AdSize::kFullWidth ? screenWidth_ : size.width;
    int h = size.height;
    int centreX = (screenWidth_ - w) / 2;
    switch (position) {
        case AdPosition::Top:
            return {centreX, 0, w, h};
        case AdPosition::Bottom:
            // A 320 by 50 banner on a 360 by 800 screen lands at x = 20, y = 750.
            return {centreX, screenHeight_ - h, w, h};
        case AdPosition::TopLeft:
            return {0, 0, w, h};
        case AdPosition::TopRight:
            return {screenWidth_ - w, 0, w, h};
        case AdPosition::BottomLeft:
            return {0, screenHeight_ - h, w, h};
        case AdPosition::BottomRight:
            return {screenWidth_ - w, screenHeight_ - h, w, h};
        case AdPosition::Center:
            return {centreX, (screenHeight_ - h) / 2, w, h};
        case AdPosition::Custom:
            // Only here do x and y count, and the rectangle is not clamped to the screen.
            return {x, y, w, h};
    }
    return {};
}

int MobileAdsRuntime::ScreenHeight() const {
    std::lock_guard lock(mutex_);
    return screenHeight_;
}

std::pair<int, int> MobileAdsRuntime::ScreenSize() const {
    std::lock_guard lock(mutex_);
    return {screenWidth_, screenHeight_};
}

void MobileAdsRuntime::TrackBanner(const std::shared_ptr<SimulatedBannerView>& banner) {
    std::lock_guard lock(mutex_);
    // Dropping expired references on each addition keeps the list from growing with every banner
    // ever created.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(banner);
}

// The returned pointers are strong, so each banner lives at least as long as the caller holds the
// result; banners already gone are skipped.
std::vector<std::shared_ptr<SimulatedBannerView>> MobileAdsRuntime::Banners() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<SimulatedBannerView>> out;
    for (const auto& w : banners_)
        if (auto b = w.lock()) out.push_back(std::move(b));
    return out;
}

}  // namespace platform

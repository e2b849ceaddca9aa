/*
 * Plays the mediation SDK without a network: each load is planned up front from seeded random
 * draws, and its outcome is applied later by a task on the worker. Public calls change state under
 * mutex_ and return; handlers run on the worker from a copy of the callbacks, outside the lock, so
 * they may call back in. Generation counters let a late task notice that its load was replaced.
 * Interstitial and rewarded video share one path and one open_ marker, so a single full-screen ad
 * is up at a time. Loads fail until Start's delayed task has marked the SDK initialised.
 */
#include "services/mediation/SimulatedMediationSdk.h"

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"

namespace platform {
namespace {

constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;

const char* AnchorName(MediationBannerAnchor a) {
    switch (a) {
        case MediationBannerAnchor::Top:
            return "Top";
        case MediationBannerAnchor::Bottom:
            return "Bottom";
        case MediationBannerAnchor::Center:
            return "Center";
    }
    return "Unknown";
}

// Call it without mutex_ held, as the code here does: the trace goes to code outside this class.
void TraceAd(const char* kind, MediationAdFormat format, const std::string& zone) {
    engine::trace::Emit(kind,
                        {{"sdk", "mediation"}, {"format", MediationAdFormatName(format)}, {"unit", zone}});
}

}  // namespace

// random_ and worker_ read settings_, not the parameter, which has been moved from by then. This
// needs settings_ to be declared before both in the class.
SimulatedMediationSdk::SimulatedMediationSdk(MediationSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), worker_("MediationSdk", settings_.time) {}

SimulatedMediationSdk::~SimulatedMediationSdk() {
    // Tasks refer to this object: none may run while its members are torn down.
    worker_.Stop();
}

// Takes mutex_ itself, so methods that use it call it before they lock; those that lock anyway
// push to calls_ directly.
void SimulatedMediationSdk::RecordCall(std::string name) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(name));
}

// With no connectivity service set, the network counts as reachable.
bool SimulatedMediationSdk::Reachable() const {
    return !settings_.connectivity ||
           settings_.connectivity->Reachability() != NetworkReachability::NotReachable;
}

// Reads only settings_, which nothing here changes after construction.
const MediationFormatSimulation& SimulatedMediationSdk::Simulation(MediationAdFormat format) const {
    switch (format) {
        case MediationAdFormat::Banner:
            return settings_.banner;
        case MediationAdFormat::Interstitial:
            return settings_.interstitial;
        case MediationAdFormat::RewardedVideo:
            return settings_.rewardedVideo;
        case MediationAdFormat::OfferWall:
            return settings_.offerWall;
    }
    return settings_.banner;
}

// Needs mutex_ held, as config_ is shared. The Android ids are the ones used, whatever the host.
// Empty before Start or for an unset id; PlanLoadLocked turns an empty zone into a failed load.
std::string SimulatedMediationSdk::ZoneLocked(MediationAdFormat format) const {
    if (!config_) return {};
    switch (format) {
        case MediationAdFormat::Banner:
            return config_->bannerIdAndroid;
        case MediationAdFormat::Interstitial:
            return config_->interstitialIdAndroid;
        case MediationAdFormat::RewardedVideo:
            return config_->rewardedVideoIdAndroid;
        case MediationAdFormat::OfferWall:
            return config_->offerWallIdAndroid;
    }
    return {};
}

// Every format but RewardedVideo maps to the interstitial slot, so pass only the two full-screen
// formats. Needs mutex_ held for as long as the reference is used.
SimulatedMediationSdk::FullScreen& SimulatedMediationSdk::Slot(MediationAdFormat format) {
    return format == MediationAdFormat::RewardedVideo ? rewarded_ : interstitial_;
}

// Decides the whole outcome of a load before its latency starts. Needs mutex_ held, for random_,
// scripted_ and loads_. The caller passes reachable in because that question goes to another
// service and is asked before locking. A plan without an error is a fill.
SimulatedMediationSdk::Plan SimulatedMediationSdk::PlanLoadLocked(MediationAdFormat format, bool reachable) {
    ++loads_[format];
    const MediationFormatSimulation& sim = Simulation(format);
    // Every load draws the same numbers, so one answer never shifts the next ones.
    Plan plan;
    plan.latency = settings_.loadLatency.Draw(random_);
    bool fills = random_.Chance(sim.fillRate);
    std::int64_t pick =
        random_.Between(std::int64_t{0}, static_cast<std::int64_t>(settings_.networks.size()) - 1);
    double revenue = random_.Between(sim.minRevenue, sim.maxRevenue);
    plan.record.zoneId = ZoneLocked(format);
    plan.record.network =
        settings_.networks.empty() ? "Mediated" : settings_.networks[static_cast<size_t>(pick)];
    plan.record.revenue = revenue;
    // Zone "z1" filled by "NetworkB" gives "z1-NetworkB".
    plan.record.adSpaceId = plan.record.zoneId + "-" + plan.record.network;
    plan.record.currency = settings_.currency;
    // Revenue is per impression and ecpm per thousand: 0.0015 becomes 1.5.
    plan.ecpm = revenue * 1000.0;

    // Two levels of optional: isScripted says that a result was queued, while an empty scripted
    // means that the queued result is a fill.
    std::optional<std::string> scripted;
    bool isScripted = false;
    // The queued result is used up here even if one of the first two checks below then fails the
    // load.
    if (auto it = scripted_.find(format); it != scripted_.end() && !it->second.empty()) {
        scripted = it->second.front();
        it->second.pop_front();
        isScripted = true;
    }
    // The order sets which error wins. A missing initialisation or zone beats a queued result, and
    // a queued result beats both the network and the fill draw, so a queued success fills even
    // when offline. The first two failures skip the latency but are still reported from the
    // worker.
    if (!initialized_) {
        plan.latency = std::chrono::milliseconds(0);
        plan.error = "The SDK is not initialized";
    } else if (plan.record.zoneId.empty()) {
        plan.latency = std::chrono::milliseconds(0);
        plan.error = "Invalid zone id";
    } else if (isScripted) {
        plan.error = scripted;
    } else if (!reachable) {
        plan.error = "No internet connection";
    } else if (!fills) {
        plan.error = "No fill";
    }
    return plan;
}

void SimulatedMediationSdk::Start(const MediationConfig& config) {
    std::chrono::milliseconds latency;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("Start");
        // The first configuration stays for good; a repeated call is recorded but changes nothing
        // and draws nothing from random_.
        if (config_) return;
        config_ = config;
        latency = settings_.initLatency.Draw(random_);
    }
    // The SDK still counts as started, but the task below leaves initialized_ false, so every load
    // ends in "The SDK is not initialized".
    if (config.applicationIdAndroid.empty())
        engine::Debug::LogError("MediationSdk: no application id in the configuration; ads will not load");
    worker_.PostAfter(latency, [this] {
        MediationCallbacks cb;
        bool consentMissing;
        {
            std::lock_guard lock(mutex_);
            if (destroyed_ || config_->applicationIdAndroid.empty()) return;
            initialized_ = true;
            consentMissing = config_->subjectToGDPR == "1" && config_->userConsent.empty();
            // Copied when the delay is over, not when Start is called, so handlers set in between
            // still get the consent event.
            cb = callbacks_;
        }
        if (consentMissing && cb.onPrivacyConsentRequired) cb.onPrivacyConsentRequired("Required");
    });
}

bool SimulatedMediationSdk::IsStarted() const {
    std::lock_guard lock(mutex_);
    return config_.has_value();
}

bool SimulatedMediationSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void SimulatedMediationSdk::SetCallbacks(MediationCallbacks callbacks) {
    // Locals are destroyed in reverse order, so declaring this before the guard frees the old
    // handlers once mutex_ is released; what they capture may run code of its own on destruction.
    // An event that has already taken its copy can still call an old handler after this returns.
    MediationCallbacks dropped;  // released after the lock
    std::lock_guard lock(mutex_);
    dropped = std::move(callbacks_);
    callbacks_ = std::move(callbacks);
}

void SimulatedMediationSdk::OnPause() { RecordCall("OnPause"); }
void SimulatedMediationSdk::OnStop() { RecordCall("OnStop"); }
void SimulatedMediationSdk::OnStart() { RecordCall("OnStart"); }
void SimulatedMediationSdk::OnResume() { RecordCall("OnResume"); }

// Final: nothing here clears destroyed_. Tasks check it when they run, so events queued before
// this call are dropped too.
void SimulatedMediationSdk::OnDestroy() {
    std::lock_guard lock(mutex_);
    calls_.push_back("OnDestroy");
    destroyed_ = true;
}

// Queues an event for the worker. The callbacks are read at delivery, so the event goes to the
// handlers set at that moment. It receives the whole set and must check its own handler for empty.
void SimulatedMediationSdk::Raise(std::function<void(const MediationCallbacks&)> event) {
    worker_.Post([this, event = std::move(event)] {
        MediationCallbacks cb;
        {
            std::lock_guard lock(mutex_);
            if (destroyed_) return;
            cb = callbacks_;
        }
        if (event) event(cb);
    });
}

// ------------------------------------------------------------------ banner

void SimulatedMediationSdk::StartBannerLoad(bool anchored, MediationBannerAnchor anchor, int x, int y,
                                            bool autoShow) {
    bool reachable = Reachable();  // outside the lock: asks another service
    Plan plan;
    unsigned generation;
    {
        std::lock_guard lock(mutex_);
        plan = PlanLoadLocked(MediationAdFormat::Banner, reachable);
        // Makes the task of any earlier load stale; it then returns without a ready or fail event.
        generation = ++bannerGeneration_;
        // The old banner is gone from here on, even if the new load fails.
        bannerLoaded_ = false;
        // Overwrites an earlier ShowBanner or HideBanner: without autoShow, ShowBanner has to be
        // called again after this load began.
        bannerVisible_ = autoShow;
        bannerImpressionDone_ = false;
        bannerAnchored_ = anchored;
        bannerAnchor_ = anchor;
        bannerX_ = x;
        bannerY_ = y;
    }
    TraceAd("ad_request", MediationAdFormat::Banner, plan.record.zoneId);
    worker_.PostAfter(plan.latency, [this, generation, plan] {
        MediationCallbacks cb;
        bool impression = false;
        {
            std::lock_guard lock(mutex_);
            if (destroyed_ || generation != bannerGeneration_) return;  // replaced by a newer load
            cb = callbacks_;
            if (!plan.error) {
                bannerLoaded_ = true;
                bannerRecord_ = plan.record;
                // Visibility is read now, not at the request, so a ShowBanner or HideBanner made
                // during the load counts. A banner that fills while hidden leaves its impression
                // to ShowBanner.
                impression = bannerVisible_;
                bannerImpressionDone_ = impression;
            }
        }
        if (plan.error) {
            if (cb.onBannerFail) cb.onBannerFail(*plan.error);
            return;
        }
        if (cb.onBannerReady) cb.onBannerReady(plan.record.network, plan.ecpm);
        if (impression) TraceAd("ad_show", MediationAdFormat::Banner, plan.record.zoneId);
        if (impression && cb.onBannerImpression) cb.onBannerImpression(plan.record);
    });
}

void SimulatedMediationSdk::LoadBanner(MediationBannerAnchor anchor, bool autoShow) {
    // Recorded as "LoadBanner:Top:autoShow", or "LoadBanner:Top" without autoShow.
    RecordCall(std::string("LoadBanner:") + AnchorName(anchor) + (autoShow ? ":autoShow" : ""));
    StartBannerLoad(true, anchor, 0, 0, autoShow);
}

void SimulatedMediationSdk::LoadBanner(int x, int y, bool autoShow) {
    RecordCall("LoadBanner:" + std::to_string(x) + "," + std::to_string(y) + (autoShow ? ":autoShow" : ""));
    // The anchor is only a filler here: BannerRect ignores it when the banner is not anchored.
    StartBannerLoad(false, MediationBannerAnchor::Bottom, x, y, autoShow);
}

// Each loaded banner pays one impression at most: hiding and showing it again raises none. If the
// load is still running, only the visible flag is set, and the load's task reports the impression.
void SimulatedMediationSdk::ShowBanner() {
    std::optional<MediationAdRecord> impression;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("ShowBanner");
        bannerVisible_ = true;
        if (bannerLoaded_ && !bannerImpressionDone_) {
            bannerImpressionDone_ = true;
            impression = bannerRecord_;
        }
    }
    if (impression)
        Raise([record = *impression](const MediationCallbacks& cb) {
            TraceAd("ad_show", MediationAdFormat::Banner, record.zoneId);
            if (cb.onBannerImpression) cb.onBannerImpression(record);
        });
}

void SimulatedMediationSdk::HideBanner() {
    std::lock_guard lock(mutex_);
    calls_.push_back("HideBanner");
    bannerVisible_ = false;
}

void SimulatedMediationSdk::DestroyBanner() {
    std::lock_guard lock(mutex_);
    calls_.push_back("DestroyBanner");
    // A load in flight becomes stale and ends without any event.
    ++bannerGeneration_;
    bannerLoaded_ = false;
    bannerVisible_ = false;
}

bool SimulatedMediationSdk::IsBannerVisible() const {
    std::lock_guard lock(mutex_);
    return bannerLoaded_ && bannerVisible_;
}

// An empty rectangle unless a banner is both loaded and visible. Anchored banners are centred
// across the screen: with the default 392 by 850 screen x is (392 - 320) / 2 = 36, and y is 0 at
// the top, 800 at the bottom and 400 in the centre.
ScreenRect SimulatedMediationSdk::BannerRect() const {
    std::lock_guard lock(mutex_);
    if (!bannerLoaded_ || !bannerVisible_) return {};
    if (!bannerAnchored_) return {bannerX_, bannerY_, kBannerWidth, kBannerHeight};
    int x = (settings_.screenWidth - kBannerWidth) / 2;
    switch (bannerAnchor_) {
        case MediationBannerAnchor::Top:
            return {x, 0, kBannerWidth, kBannerHeight};
        case MediationBannerAnchor::Bottom:
            return {x, settings_.screenHeight - kBannerHeight, kBannerWidth, kBannerHeight};
        case MediationBannerAnchor::Center:
            return {x, (settings_.screenHeight - kBannerHeight) / 2, kBannerWidth, kBannerHeight};
    }
    return {};
}

// ------------------------------------------------------------------ interstitial and rewarded video

void SimulatedMediationSdk::LoadFullScreen(MediationAdFormat format) {
    bool reachable = Reachable();
    Plan plan;
    unsigned generation;
    {
        std::lock_guard lock(mutex_);
        FullScreen& slot = Slot(format);
        // One ad per format: a load while one is ready, loading or on screen is ignored.
        if (slot.state == MediationAdState::Loading || slot.state == MediationAdState::Ready ||
            slot.state == MediationAdState::Showing)
            return;
        // Planned only after the check above, so an ignored load neither counts in loads_ nor
        // draws from random_.
        plan = PlanLoadLocked(format, reachable);
        slot.state = MediationAdState::Loading;
        generation = ++slot.generation;
    }
    bool video = format == MediationAdFormat::RewardedVideo;
    TraceAd("ad_request", format, plan.record.zoneId);
    // Queued before the result task, whose latency can be zero, so that Loading is ahead of Ready
    // or Failed in line.
    Raise([video](const MediationCallbacks& cb) {
        auto& status = video ? cb.onVideoStatusChange : cb.onInterstitialStatusChange;
        if (status) status(static_cast<int>(MediationAdState::Loading));
    });
    worker_.PostAfter(plan.latency, [this, format, generation, plan, video] {
        MediationCallbacks cb;
        MediationAdState state;
        {
            std::lock_guard lock(mutex_);
            FullScreen& slot = Slot(format);
            // The generation rejects a result whose slot was overridden by RaiseStatusChange in
            // the meantime.
            if (destroyed_ || slot.generation != generation || slot.state != MediationAdState::Loading)
                return;
            state = plan.error ? MediationAdState::Failed : MediationAdState::Ready;
            // Set before the handlers run, so a ready handler can show the ad and a fail handler
            // can load again at once.
            slot.state = state;
            slot.record = plan.record;
            slot.ecpm = plan.ecpm;
            cb = callbacks_;
        }
        if (plan.error) {
            auto& fail = video ? cb.onVideoFail : cb.onInterstitialFail;
            if (fail) fail(*plan.error);
        } else {
            auto& ready = video ? cb.onVideoReady : cb.onInterstitialReady;
            if (ready) ready(plan.record.network, plan.ecpm);
        }
        auto& status = video ? cb.onVideoStatusChange : cb.onInterstitialStatusChange;
        if (status) status(static_cast<int>(state));
    });
}

// Shows the ad only if its slot is Ready and no full-screen ad of either format is open. Otherwise
// it raises the fail-to-show event and leaves the slot alone, so a ready video refused because of
// an open interstitial can be shown later.
void SimulatedMediationSdk::ShowFullScreen(MediationAdFormat format) {
    bool video = format == MediationAdFormat::RewardedVideo;
    bool shown = false;
    unsigned generation = 0;
    MediationAdRecord record;
    {
        std::lock_guard lock(mutex_);
        FullScreen& slot = Slot(format);
        if (slot.state == MediationAdState::Ready && !open_) {
            slot.state = MediationAdState::Showing;
            open_ = format;
            generation = slot.generation;
            record = slot.record;
            shown = true;
        }
    }
    if (!shown) {
        Raise([video](const MediationCallbacks& cb) {
            auto& failToShow = video ? cb.onVideoFailToShow : cb.onInterstitialFailToShow;
            if (failToShow) failToShow();
        });
        return;
    }
    TraceAd("ad_show", format, record.zoneId);
    Raise([video, record](const MediationCallbacks& cb) {
        auto& show = video ? cb.onVideoShow : cb.onInterstitialShow;
        auto& impression = video ? cb.onVideoImpression : cb.onInterstitialImpression;
        if (show) show();
        if (impression) impression(record);
    });
    // The ad's own end. This task and CloseOpenAd both clear open_ under the lock, and whichever
    // comes first finishes the ad. The generation also keeps an old timer from closing a later ad
    // of the same format.
    worker_.PostAfter(settings_.fullScreenOpenFor, [this, format, generation] {
        {
            std::lock_guard lock(mutex_);
            if (open_ != format || Slot(format).generation != generation) return;  // closed by the user
            open_.reset();
        }
        FinishFullScreen(format, generation, true);
    });
}

// Ends a showing ad, on the worker; the caller has already cleared open_. A video watched to the
// end raises complete, then dismiss; one closed early raises dismiss alone. For an interstitial
// watchedToEnd makes no difference.
void SimulatedMediationSdk::FinishFullScreen(MediationAdFormat format, unsigned generation,
                                             bool watchedToEnd) {
    bool video = format == MediationAdFormat::RewardedVideo;
    MediationCallbacks cb;
    std::string zone;
    {
        std::lock_guard lock(mutex_);
        FullScreen& slot = Slot(format);
        if (destroyed_ || slot.generation != generation || slot.state != MediationAdState::Showing) return;
        // Idle before the dismiss handler runs, so that handler can already load the next ad.
        slot.state = MediationAdState::Idle;
        cb = callbacks_;
        zone = slot.record.zoneId;
    }
    TraceAd("ad_closed", format, zone);
    if (video && watchedToEnd && cb.onVideoComplete) cb.onVideoComplete();
    auto& dismiss = video ? cb.onVideoDismiss : cb.onInterstitialDismiss;
    if (dismiss) dismiss();
}

// Closes the open ad as the user would; false when none is open. The slot stays Showing until the
// posted task runs, so a load of that format made before then is ignored.
bool SimulatedMediationSdk::CloseOpenAd(bool watchedToEnd) {
    MediationAdFormat format;
    unsigned generation;
    {
        std::lock_guard lock(mutex_);
        if (!open_) return false;
        format = *open_;
        open_.reset();
        generation = Slot(format).generation;
    }
    worker_.Post(
        [this, format, generation, watchedToEnd] { FinishFullScreen(format, generation, watchedToEnd); });
    return true;
}

bool SimulatedMediationSdk::IsFullScreenAdOpen() const {
    std::lock_guard lock(mutex_);
    return open_.has_value();
}

bool SimulatedMediationSdk::IsInterstitialReady() const {
    std::lock_guard lock(mutex_);
    return interstitial_.state == MediationAdState::Ready;
}

bool SimulatedMediationSdk::IsInterstitialLoading() const {
    std::lock_guard lock(mutex_);
    return interstitial_.state == MediationAdState::Loading;
}

void SimulatedMediationSdk::LoadInterstitial() {
    RecordCall("LoadInterstitial");
    LoadFullScreen(MediationAdFormat::Interstitial);
}

void SimulatedMediationSdk::ShowInterstitial() {
    RecordCall("ShowInterstitial");
    ShowFullScreen(MediationAdFormat::Interstitial);
}

bool SimulatedMediationSdk::IsRewardedVideoReady() const {
    std::lock_guard lock(mutex_);
    return rewarded_.state == MediationAdState::Ready;
}

bool SimulatedMediationSdk::IsRewardedVideoLoading() const {
    std::lock_guard lock(mutex_);
    return rewarded_.state == MediationAdState::Loading;
}

void SimulatedMediationSdk::LoadRewardedVideo() {
    RecordCall("LoadRewardedVideo");
    LoadFullScreen(MediationAdFormat::RewardedVideo);
}

void SimulatedMediationSdk::ShowRewardedVideo() {
    RecordCall("ShowRewardedVideo");
    ShowFullScreen(MediationAdFormat::RewardedVideo);
}

// Forces a slot into a state and reports it. With Failed forced during a load, the load's own
// result is later dropped. The slot keeps its old record, so a forced Ready shows whatever ad data
// was there before.
void SimulatedMediationSdk::RaiseStatusChange(MediationAdFormat format, MediationAdState state) {
    bool video = format == MediationAdFormat::RewardedVideo;
    {
        std::lock_guard lock(mutex_);
        FullScreen& slot = Slot(format);
        slot.state = state;
        ++slot.generation;  // whatever was in flight no longer counts
        if (open_ == format) open_.reset();
    }
    Raise([video, state](const MediationCallbacks& cb) {
        auto& status = video ? cb.onVideoStatusChange : cb.onInterstitialStatusChange;
        if (status) status(static_cast<int>(state));
    });
}

// ------------------------------------------------------------------ offer wall, currency, test suite

bool SimulatedMediationSdk::IsOfferWallReady() const {
    std::lock_guard lock(mutex_);
    return offerWallReady_;
}

// No handler hears of the result, not even of an error: callers poll IsOfferWallReady. A call
// while one is ready or loading is recorded but starts nothing.
void SimulatedMediationSdk::LoadOfferWall() {
    bool reachable = Reachable();
    Plan plan;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("LoadOfferWall");
        if (offerWallReady_ || offerWallLoading_) return;
        offerWallLoading_ = true;
        plan = PlanLoadLocked(MediationAdFormat::OfferWall, reachable);
    }
    worker_.PostAfter(plan.latency, [this, ok = !plan.error] {
        std::lock_guard lock(mutex_);
        offerWallLoading_ = false;
        offerWallReady_ = ok;
    });
}

// Counts as completed at once and uses up the loaded wall. Earnings add up: two shows at the
// default 10 leave 20 to spend.
void SimulatedMediationSdk::ShowOfferWall() {
    std::lock_guard lock(mutex_);
    calls_.push_back("ShowOfferWall");
    if (!offerWallReady_) return;
    offerWallReady_ = false;
    virtualCurrencyEarned_ += settings_.offerWallEarning;
}

// Spends the whole balance in one go and reports it with the first network in the settings, not a
// drawn one. Zeroing it under the lock keeps two calls from reporting the same amount; with
// nothing earned no event is raised.
void SimulatedMediationSdk::SpendVirtualCurrency() {
    double amount;
    std::string network;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("SpendVirtualCurrency");
        amount = virtualCurrencyEarned_;
        virtualCurrencyEarned_ = 0;
        network = settings_.networks.empty() ? "Mediated" : settings_.networks.front();
    }
    if (amount <= 0) return;
    Raise([network, currency = settings_.virtualCurrency, amount](const MediationCallbacks& cb) {
        if (cb.onVirtualCurrencyDidSpend) cb.onVirtualCurrencyDidSpend(network, currency, amount);
    });
}

void SimulatedMediationSdk::StartTestSuite(const std::vector<std::string>& zoneIds) {
    std::lock_guard lock(mutex_);
    calls_.push_back("StartTestSuite");
    testSuiteZones_ = zoneIds;
}

// ------------------------------------------------------------------ hooks

std::optional<MediationConfig> SimulatedMediationSdk::Config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

// Results are used in order, one for each planned load of that format. An empty error makes the
// load fill; a text makes it fail with that text.
void SimulatedMediationSdk::QueueLoadResult(MediationAdFormat format, std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    scripted_[format].push_back(std::move(error));
}

// Counts planned loads, those that failed at once included. It uses find because operator[] would
// insert and is not allowed on a const map.
int SimulatedMediationSdk::LoadCount(MediationAdFormat format) const {
    std::lock_guard lock(mutex_);
    auto it = loads_.find(format);
    return it == loads_.end() ? 0 : it->second;
}

// Repeats the choice made in Slot, which is not const. Any format but RewardedVideo reads the
// interstitial's state.
MediationAdState SimulatedMediationSdk::State(MediationAdFormat format) const {
    std::lock_guard lock(mutex_);
    return format == MediationAdFormat::RewardedVideo ? rewarded_.state : interstitial_.state;
}

std::vector<std::string> SimulatedMediationSdk::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> SimulatedMediationSdk::TestSuiteZones() const {
    std::lock_guard lock(mutex_);
    return testSuiteZones_;
}

}  // namespace platform

/*
 * Runs one loaded full-screen ad from showing to close. Show checks the ad, claims the open slot
 * in the runtime, then queues the opening events and a timer on the runtime's worker; the timer or
 * a manual close leads to Finish, which queues the reward and the closed event. Callbacks are
 * taken out under mutex_ and called after it is released, so they may call back into the session.
 * The runtime is held weakly: once it is gone, Show and Finish do nothing.
 */
#include "services/mobileads/SimulatedFullScreenAd.h"

#include "engine/core/Trace.h"
#include "services/mobileads/MobileAdsRuntime.h"

namespace platform {

FullScreenAdSession::FullScreenAdSession(std::weak_ptr<MobileAdsRuntime> runtime, MobileAdFormat format,
                                         std::string adUnitId, AdValue value, AdReward reward,
                                         std::chrono::milliseconds loadedAt)
    : runtime_(std::move(runtime)),
      format_(format),
      adUnitId_(std::move(adUnitId)),
      value_(std::move(value)),
      reward_(std::move(reward)),
      loadedAt_(loadedAt) {}

// After Destroy new events are ignored, so a destroyed ad cannot regain callbacks.
void FullScreenAdSession::SetEvents(FullScreenAdEvents events) {
    std::lock_guard lock(mutex_);
    if (phase_ != Phase::Destroyed) events_ = std::move(events);
}

// Needs mutex_ held. The phase is judged first, so a used ad reports reuse even when it has also
// expired. The age limit is inclusive: loaded at 1000 ms with an expiry of 5000 ms, an ad passes
// at 5999 ms and is refused at 6000 ms.
std::optional<AdError> FullScreenAdSession::ShowErrorLocked(const MobileAdsRuntime& runtime) const {
    switch (phase_) {
        case Phase::Destroyed:
            return AdError{AdErrorCode::AdDestroyed, "The ad was destroyed"};
        case Phase::Open:
        case Phase::Closed:
            return AdError{AdErrorCode::AdReused, "The ad has already been shown"};
        case Phase::Loaded:
            break;
    }
    if (runtime.Worker().Now() - loadedAt_ >= runtime.Settings().adExpiry)
        return AdError{AdErrorCode::AdExpired, "The ad has expired; load a new one"};
    if (runtime.CurrentAppState() != AppState::Foreground)
        return AdError{AdErrorCode::AppInBackground, "The app is not in the foreground"};
    return std::nullopt;
}

bool FullScreenAdSession::CanShow() const {
    auto runtime = runtime_.lock();
    if (!runtime) return false;
    std::lock_guard lock(mutex_);
    auto error = ShowErrorLocked(*runtime);
    // Being in the background does not rule the ad out, as that can pass; Show would still fail at
    // this moment.
    return !error || error->code == AdErrorCode::AppInBackground;
}

void FullScreenAdSession::FailToShow(MobileAdsRuntime& runtime, AdError error) {
    // The handler is looked up when the task runs, so an ad destroyed in the meantime reports
    // nothing.
    runtime.Worker().Post([self = shared_from_this(), error] {
        std::function<void(const AdError&)> cb;
        {
            std::lock_guard lock(self->mutex_);
            cb = self->events_.onFailedToShow;
        }
        if (cb) cb(error);
    });
}

void FullScreenAdSession::Show(std::function<void(const AdReward&)> onReward) {
    auto runtime = runtime_.lock();
    if (!runtime) return;
    std::optional<AdError> error;
    {
        std::lock_guard lock(mutex_);
        error = ShowErrorLocked(*runtime);
        // TryOpen comes last because it claims the slot: an ad refused for another reason must not
        // take it.
        if (!error && !runtime->TryOpen(shared_from_this()))
            error = AdError{AdErrorCode::AnotherAdShowing, "Another full-screen ad is already showing"};
        if (!error) {
            phase_ = Phase::Open;
            onReward_ = std::move(onReward);
        }
    }
    if (error) return FailToShow(*runtime, *error);
    engine::trace::Emit(
        "ad_show", {{"sdk", "mobile_ads"}, {"format", MobileAdFormatName(format_)}, {"unit", adUnitId_}});

    auto self = shared_from_this();
    runtime->Worker().Post([self] {
        FullScreenAdEvents events;
        {
            std::lock_guard lock(self->mutex_);
            events = self->events_;
        }
        if (events.onOpened) events.onOpened();
        if (events.onImpression) events.onImpression();
        if (events.onPaid) events.onPaid(self->value_);
    });
    MobileAdsRuntime* rt = runtime.get();  // outlives every task of its worker
    // The timer counts as watching to the end, but finishes the ad only if ReleaseIfOpen reports
    // that it was still the open one.
    runtime->Worker().PostAfter(runtime->Settings().fullScreenOpenFor, [self, rt] {
        if (rt->ReleaseIfOpen(self.get())) self->Finish(true);
    });
}

void FullScreenAdSession::Finish(bool watchedToEnd) {
    auto runtime = runtime_.lock();
    if (!runtime) return;
    runtime->ReleaseIfOpen(this);
    // Posted even from the worker, so it runs after the opening events already queued.
    runtime->Worker().Post([self = shared_from_this(), watchedToEnd] {
        std::function<void(const AdReward&)> onReward;
        std::function<void()> onClosed;
        {
            std::lock_guard lock(self->mutex_);
            // Only Open becomes Closed, so an ad destroyed while open stays Destroyed. The reward
            // callback is moved out, so a second Finish cannot pay it again.
            if (self->phase_ == Phase::Open) self->phase_ = Phase::Closed;
            onReward = std::move(self->onReward_);
            self->onReward_ = nullptr;
            onClosed = self->events_.onClosed;
        }
        engine::trace::Emit("ad_closed", {{"sdk", "mobile_ads"},
                                          {"format", MobileAdFormatName(self->format_)},
                                          {"unit", self->adUnitId_},
                                          {"watched", watchedToEnd}});
        if (watchedToEnd && onReward) onReward(self->reward_);
        if (onClosed) onClosed();
    });
}

void FullScreenAdSession::Destroy() {
    // Declared before the lock, so the old callbacks are destroyed after it is released;
    // destroying their captures may run code that needs mutex_.
    FullScreenAdEvents dropped;
    std::function<void(const AdReward&)> droppedReward;
    std::lock_guard lock(mutex_);
    phase_ = Phase::Destroyed;
    dropped = std::move(events_);
    events_ = {};
    droppedReward = std::move(onReward_);
    onReward_ = nullptr;
}

}  // namespace platform

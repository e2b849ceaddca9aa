/*
 * Models a banner whose loads are answered later on the runtime's worker and whose impression is
 * paid when a loaded ad is first visible. Load takes a new generation number, and FinishLoad drops
 * an answer whose number is out of date. If the view is visible at that moment the impression
 * follows at once; otherwise Show triggers it. State sits under one mutex, and event handlers are
 * copied out and called without it, so they may call back into the view.
 */
#include "services/mobileads/SimulatedBannerView.h"

#include <algorithm>

#include "engine/core/Trace.h"
#include "services/mobileads/MobileAdsRuntime.h"

namespace platform {

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<MobileAdsRuntime> runtime, std::string adUnitId,
                                         AdSize size, AdPosition position, int x, int y)
    : runtime_(std::move(runtime)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      x_(x),
      y_(y) {}

MobileAdFormat SimulatedBannerView::Format() const {
    return size_ == AdSize::MediumRectangle() ? MobileAdFormat::Mrec : MobileAdFormat::Banner;
}

void SimulatedBannerView::SetEvents(BannerViewEvents events) {
    std::lock_guard lock(mutex_);
    // Handlers set after Destroy are ignored, so a destroyed view does not hold on to them.
    if (!destroyed_) events_ = std::move(events);
}

void SimulatedBannerView::Load(const AdRequest& request) {
    auto runtime = runtime_.lock();
    if (!runtime) return;
    unsigned generation;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        // Makes earlier loads stale: if load 1 is still waiting when load 2 starts, its answer
        // finds generation 2 and is dropped.
        generation = ++generation_;
    }
    // The outcome, value and delay are settled now; the worker just delivers them once the delay
    // is over.
    auto plan = runtime->PlanLoad(Format(), adUnitId_, request);
    const std::string* side = request.Extra("collapsible");
    bool collapsible = side && (*side == "top" || *side == "bottom");
    // The task shares ownership, so the view lives until its answer arrives. This requires the
    // view to be held by a shared_ptr.
    runtime->Worker().PostAfter(plan.latency, [self = shared_from_this(), generation, plan, collapsible] {
        self->FinishLoad(generation, plan.error, plan.value, collapsible);
    });
}

void SimulatedBannerView::FinishLoad(unsigned generation, std::optional<AdError> error, AdValue value,
                                     bool collapsible) {
    BannerViewEvents events;
    bool impression = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || generation != generation_) return;  // superseded by a newer load
        events = events_;
        // A failed load changes none of these fields, so an ad loaded earlier stays on screen.
        if (!error) {
            loaded_ = true;
            collapsible_ = collapsible;
            expanded_ = collapsible;
            value_ = value;
            // Each new ad starts its own count. Loaded while hidden, this is false and the next
            // Show pays; loaded while visible, it is true and the events follow below.
            impressionDone_ = visible_;
            impression = visible_;
        }
    }
    if (error) {
        if (events.onLoadFailed) events.onLoadFailed(*error);
        return;
    }
    if (events.onLoaded) events.onLoaded();
    if (impression) {
        TraceImpression();
        if (events.onImpression) events.onImpression();
        if (events.onPaid) events.onPaid(value);
    }
    if (collapsible) {
        if (auto runtime = runtime_.lock())
            runtime->Worker().PostAfter(runtime->Settings().collapsibleExpandedFor,
                                        [self = shared_from_this(), generation] {
                                            std::lock_guard lock(self->mutex_);
                                            // A timer started for an earlier ad must not collapse
                                            // one that was requested later.
                                            if (self->generation_ == generation) self->expanded_ = false;
                                        });
    }
}

void SimulatedBannerView::TraceImpression() const {
    engine::trace::Emit(
        "ad_show", {{"sdk", "mobile_ads"}, {"format", MobileAdFormatName(Format())}, {"unit", adUnitId_}});
}

// Posts the events so that they come from the worker, as those of a load do, and not from inside
// Show.
void SimulatedBannerView::DeliverImpression(AdValue value) {
    auto runtime = runtime_.lock();
    if (!runtime) return;
    runtime->Worker().Post([self = shared_from_this(), value] {
        BannerViewEvents events;
        {
            std::lock_guard lock(self->mutex_);
            // A Destroy between Show and this task cancels the events.
            if (self->destroyed_) return;
            events = self->events_;
        }
        self->TraceImpression();
        if (events.onImpression) events.onImpression();
        if (events.onPaid) events.onPaid(value);
    });
}

void SimulatedBannerView::Show() {
    AdValue value;
    bool impression = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        visible_ = true;
        if (loaded_ && !impressionDone_) {
            // Set under the same lock as the check, so hiding and showing the ad again, or two
            // calls at once, cannot pay twice.
            impressionDone_ = true;
            impression = true;
            value = value_;
        }
    }
    if (impression) DeliverImpression(value);
}

// The ad and a load under way are kept; an ad that arrives while hidden waits for Show to earn its
// impression.
void SimulatedBannerView::Hide() {
    std::lock_guard lock(mutex_);
    visible_ = false;
}

void SimulatedBannerView::Destroy() {
    BannerViewEvents dropped;  // released after the lock
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
    visible_ = false;
    // Turns pending loads and collapse timers stale.
    ++generation_;
    dropped = std::move(events_);
    events_ = {};
}

bool SimulatedBannerView::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool SimulatedBannerView::IsVisible() const {
    std::lock_guard lock(mutex_);
    return visible_ && !destroyed_;
}

bool SimulatedBannerView::IsCollapsible() const {
    std::lock_guard lock(mutex_);
    return collapsible_;
}

bool SimulatedBannerView::IsExpanded() const {
    std::lock_guard lock(mutex_);
    // Destroy leaves expanded_ as it was, so loaded_ is needed here too.
    return expanded_ && loaded_;
}

void SimulatedBannerView::Collapse() {
    std::lock_guard lock(mutex_);
    expanded_ = false;
}

bool SimulatedBannerView::IsDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

// Gives the size as requested once the runtime is gone, since nothing is left to resolve it
// against.
AdSize SimulatedBannerView::Size() const {
    auto runtime = runtime_.lock();
    return runtime ? runtime->ResolveSize(size_) : size_;
}

ScreenRect SimulatedBannerView::Rect() const {
    auto runtime = runtime_.lock();
    if (!runtime) return {};
    bool shown;
    bool expanded;
    {
        std::lock_guard lock(mutex_);
        shown = loaded_ && visible_ && !destroyed_;
        expanded = expanded_;
    }
    if (!shown) return {};
    AdSize size = runtime->ResolveSize(size_);
    // Grown before placing, so the position is worked out for the larger height. On a screen 850
    // high the third is 283, so a banner 50 high becomes 283, while one already taller keeps its
    // height.
    if (expanded) size.height = std::max(size.height, runtime->ScreenHeight() / 3);
    return runtime->Place(size, position_, x_, y_);
}

}  // namespace platform

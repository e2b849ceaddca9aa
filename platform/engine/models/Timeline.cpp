/*
 * Runs a clock that makes content-bound calls as it passes their times. Loading splits each signal
 * into a time and a persistent call, and hands any deferred work to the caller's context. Play
 * sorts the signals by index and rewinds; Update then passes the frame time to Evaluate, which
 * moves the clock, fires what is due and applies the wrap mode at the end. The cursor nextSignal_
 * counts positions in order_, not in signals.
 */
#include "engine/models/Timeline.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Time.h"

namespace engine {

bool FieldTraits<TimelineSignal>::Read(const nlohmann::json& v, TimelineSignal& out, LoadContext& ctx,
                                       std::string* err) {
    if (!v.is_object()) return detail::Fail(err, ctx, "expected a signal {\"time\", \"target\", \"method\"}");
    if (!v.contains("time") || !v["time"].is_number())
        return detail::Fail(err, ctx, "a signal needs a \"time\" in seconds");
    for (auto& [k, val] : v.items()) {
        (void)val;
        if (k != "time" && k != "target" && k != "method" && k != "arg" && k != "component")
            return detail::Fail(err, ctx, "unknown signal field '" + k + "'");
    }
    if (!detail::ReadFloat(v["time"], &out.time, ctx, err)) return false;
    nlohmann::json call = v;
    call.erase("time");
    // The callback writes through this pointer, so the signal must stay in place for as long as
    // the reader may call back.
    PersistentEvent<>* ev = &out.call;
    // Read in a context of its own: the reader copies the context into the work it leaves behind, and
    // copying every earlier deferred step of the file each time would grow without bound.
    LoadContext own;
    own.file = ctx.file;
    own.objectPath = ctx.objectPath;
    own.field = ctx.field;
    own.resolve = ctx.resolve;
    if (!ReadPersistentCalls(nlohmann::json::array({call}), own, err, 0,
                             [ev](PersistentCall c) { ev->AddPersistent(std::move(c)); }))
        return false;
    // The call is read as a one-element list; its errors name the signal, not that list.
    const std::string listed = "field '" + ctx.field + "[0]'";
    const std::string plain = "field '" + ctx.field + "'";
    for (auto& resolve : own.deferred) {
        // For a field "signals[2]", a later error naming "signals[2][0]" is reworded to
        // "signals[2]". Both strings are captured by value because the step runs after this
        // function returns.
        ctx.deferred.push_back([resolve = std::move(resolve), listed, plain](std::string* e) {
            const bool ok = resolve(e);
            if (!ok && e) {
                if (const size_t at = e->find(listed); at != std::string::npos)
                    e->replace(at, listed.size(), plain);
            }
            return ok;
        });
    }
    return true;
}

void Timeline::Reflect(TypeBuilder<Timeline>& t) {
    t.Field("duration", &Timeline::duration)
        .Field("playOnAwake", &Timeline::playOnAwake)
        .Field("extrapolationMode", &Timeline::extrapolationMode)
        .Field("signals", &Timeline::signals)
        .Method("Play", &Timeline::Play)
        .Method("Stop", &Timeline::Stop)
        .Method("Pause", &Timeline::Pause)
        .Method("Resume", &Timeline::Resume);
}
ENGINE_REGISTER_COMPONENT(Timeline);

void Timeline::Play() {
    // Signals may be added by code between plays.
    order_.resize(signals.size());
    // Sorting indices leaves the signals in content order; those with equal times fire in the
    // order listed.
    std::iota(order_.begin(), order_.end(), size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return signals[a].time < signals[b].time; });
    time_ = 0.0f;
    nextSignal_ = 0;
    state_ = PlayState::Playing;
}

void Timeline::Stop() {
    // Already stopped and rewound, so listeners are not told again. The cursor test still lets a
    // timeline paused at 0 after firing a signal count as started.
    if (state_ == PlayState::Paused && time_ == 0.0f && nextSignal_ == 0) return;
    StopInternal();
}

void Timeline::StopInternal() {
    // Reset before the event is raised, so that a listener calling Play starts a pass that nothing
    // here overwrites.
    state_ = PlayState::Paused;
    time_ = 0.0f;
    nextSignal_ = 0;
    stopped.Invoke();
}

void Timeline::Pause() { state_ = PlayState::Paused; }

void Timeline::Resume() {
    // The signal count differs from the last sort, or Play has not run yet: sort again through
    // Play, then put the clock back.
    if (order_.size() != signals.size()) {
        const float t = time_;
        Play();
        set_time(t);
        return;
    }
    state_ = PlayState::Playing;
}

void Timeline::set_time(float t) {
    time_ = std::clamp(t, 0.0f, duration);
    // Signals exactly at the new time stay due: after a jump to 2, one at 2 can still fire but one
    // at 1.9 cannot.
    nextSignal_ = 0;
    while (nextSignal_ < order_.size() && signals[order_[nextSignal_]].time < time_) ++nextSignal_;
}

void Timeline::OnEnable() {
    if (playOnAwake) Play();
}

void Timeline::OnDisable() {
    // A timeline paused partway is stopped as well.
    if (state_ == PlayState::Playing || time_ > 0.0f) StopInternal();
}

void Timeline::Update() { Evaluate(Time::deltaTime); }

void Timeline::FireUpTo(float t) {
    while (nextSignal_ < order_.size() && signals[order_[nextSignal_]].time <= t) {
        // A signal may stop or deactivate the timeline: take the call first, then look at the state again.
        const TimelineSignal& s = signals[order_[nextSignal_]];
        // Moved on before the call, so a cursor reset by the signal itself, through Play or Stop,
        // is kept.
        ++nextSignal_;
        s.call.InvokeFrom(gameObject());
        if (state_ != PlayState::Playing) return;
    }
}

void Timeline::Evaluate(float dt) {
    if (state_ != PlayState::Playing || dt < 0.0f) return;
    float t = time_ + dt;
    // Each turn finishes one cycle, so a long frame skips no signals. Looping with duration 2,
    // time 1.5 and dt 3, t goes 4.5, 2.5, 0.5: two ends are reached and the clock rests at 0.5.
    while (true) {
        if (t < duration) {
            time_ = t;
            FireUpTo(time_);
            return;
        }
        time_ = duration;
        FireUpTo(duration);
        if (state_ != PlayState::Playing) return;
        switch (extrapolationMode) {
            case DirectorWrapMode::Hold:
                // The state stays Playing; later frames come back here, with the cursor already
                // past the fired signals.
                return;
            case DirectorWrapMode::None:
                StopInternal();
                return;
            case DirectorWrapMode::Loop:
                // Subtracting a zero duration would never bring t below the end, and the loop
                // would not finish.
                if (!(duration > 0.0f)) return;
                t -= duration;
                time_ = 0.0f;
                nextSignal_ = 0;
                break;
        }
    }
}

}  // namespace engine

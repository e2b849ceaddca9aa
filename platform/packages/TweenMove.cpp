/*
 * Move puts a fresh tween on the target's object, Update advances its time, and Place sets the
 * position and ends the tween once t reaches 1. A tween ends through Place, which runs the
 * completion, or through Kill, which drops it; both clear running_ and ask for the component's
 * destruction.
 */
#include "packages/TweenMove.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace platform {

void TweenMove::Reflect(engine::TypeBuilder<TweenMove>& t) {
    t.Field("from", &TweenMove::from)
        .Field("to", &TweenMove::to)
        .Field("duration", &TweenMove::duration)
        .Field("elapsed", &TweenMove::elapsed)
        .Field("snapping", &TweenMove::snapping)
        .Field("ease", &TweenMove::ease);
}
ENGINE_REGISTER_COMPONENT(TweenMove);

TweenMove* TweenMove::Move(engine::Transform* target, engine::Vector3 to, float duration, bool snapping,
                           Ease ease) {
    if (!target) return nullptr;
    engine::GameObject* go = target->gameObject();
    // Kill ignores tweens that have already finished.
    for (TweenMove* old : go->GetComponents<TweenMove>()) old->Kill();
    auto* tween = go->AddComponent<TweenMove>();
    tween->from = target->position();
    tween->to = to;
    tween->duration = duration;
    tween->snapping = snapping;
    tween->ease = ease;
    // A move of no time arrives at once.
    if (duration <= 0.0f) tween->Place(1.0f);
    return tween;
}

TweenMove* TweenMove::OnComplete(std::function<void()> done) {
    onComplete_ = std::move(done);
    // A move of no time has ended inside Move, before a completion could be set, so it is called
    // here. A tween killed midway has elapsed below duration and is left out.
    if (!running_ && elapsed >= duration && onComplete_) {
        auto fn = std::move(onComplete_);
        fn();
    }
    return this;
}

void TweenMove::Kill() {
    if (!running_) return;
    running_ = false;
    onComplete_ = nullptr;
    engine::Destroy(this);
}

float TweenMove::Eased(Ease ease, float t) {
    t = engine::Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // Halfway through the time, 0.5 gives 0.75 of the way.
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

void TweenMove::Place(float t) {
    // Eased clamps t, so a last frame that overshoots, say t = 1.3, still lands on the end point.
    engine::Vector3 p = engine::Vector3::LerpUnclamped(from, to, Eased(ease, t));
    if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
    transform()->set_position(p);
    if (t < 1.0f) return;
    // Cleared before the completion runs: a callback that starts another Move on this transform
    // then finds nothing here to kill.
    running_ = false;
    engine::Destroy(this);
    if (onComplete_) {
        auto fn = std::move(onComplete_);
        fn();
    }
}

void TweenMove::Update() {
    if (!running_) return;
    elapsed += engine::Time::deltaTime;
    Place(duration > 0.0f ? elapsed / duration : 1.0f);
}

}  // namespace platform

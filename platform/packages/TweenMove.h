#pragma once
// The tweening package: moves a transform to a world position over seconds of game time, eased, then
// calls its completion. A tween lives as a component on the moved object, so it goes with the object
// and holds while time is held.
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace platform {

class TweenMove final : public engine::Component {
    ENGINE_COMPONENT(TweenMove)
public:
    enum class Ease : int { Linear = 0, OutQuad = 1 };
    // Our default: fast at first, settling into the end.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    engine::Vector3 from;
    engine::Vector3 to;
    float duration = 1.0f;
    float elapsed = 0.0f;
    bool snapping = false;  // whole units only
    Ease ease = kDefaultEase;

    // Starts moving `target` to `to`; a move of the same transform still running is killed first.
    static TweenMove* Move(engine::Transform* target, engine::Vector3 to, float duration,
                           bool snapping = false, Ease ease = kDefaultEase);
    TweenMove* OnComplete(std::function<void()> done);
    // Stops where it is, without the completion.
    void Kill();
    bool running() const { return running_; }

    void Update() override;

    static float Eased(Ease ease, float t);

private:
    void Place(float t);

    std::function<void()> onComplete_;
    bool running_ = true;
};

}  // namespace platform

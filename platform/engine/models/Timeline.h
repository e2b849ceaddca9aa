#pragma once
// A timeline on its object: a clock from 0 to `duration` in game time, with signals that call methods bound
// in content when the clock passes their time. With playOnAwake it starts over each time its object is
// activated (or the component enabled), and deactivation stops it. It animates nothing itself.
#include <string>
#include <vector>

#include "engine/content/Binding.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

// Content: {"time": seconds, "target": object path, "method": name, "arg": constant?, "component": type?}.
struct TimelineSignal {
    float time = 0.0f;
    PersistentEvent<> call;
};

template <>
struct FieldTraits<TimelineSignal> {
    static bool Read(const nlohmann::json& v, TimelineSignal& out, LoadContext& ctx, std::string* err);
};

enum class PlayState { Paused = 0, Playing = 1 };
// What happens at the end: stop and rewind (None), stay on the last instant (Hold), or start over (Loop).
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

class Timeline final : public Component {
    ENGINE_COMPONENT(Timeline)
public:
    float duration = 1.0f;
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    std::vector<TimelineSignal> signals;

    // From the start; signals at time 0 fire with the first frame.
    void Play();
    // Rewinds to 0; signals not yet reached do not fire.
    void Stop();
    void Pause();
    void Resume();
    float time() const { return time_; }
    // Jumps without firing the signals in between.
    void set_time(float t);
    PlayState state() const { return state_; }

    // Raised when the timeline stops: by Stop, deactivation, or reaching the end in None mode.
    PersistentEvent<> stopped;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Advances by dt (game seconds) as a frame does.
    void Evaluate(float dt);

private:
    void FireUpTo(float t);
    void StopInternal();

    float time_ = 0.0f;
    PlayState state_ = PlayState::Paused;
    size_t nextSignal_ = 0;      // signals in time order; those before it fired this pass
    std::vector<size_t> order_;  // indices of `signals` by time (stable)
};

}  // namespace engine

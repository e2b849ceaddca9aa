#pragma once
// A particle emitter as a model: whether it plays and emits, at what rate and colour, and about how many
// particles are alive (births per frame kept until they reach startLifetime; no positions). Plays on
// activation with playOnAwake.
#include <deque>
#include <utility>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        static void Reflect(TypeBuilder<MainModule>& t);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        static void Reflect(TypeBuilder<EmissionModule>& t);
    };

    MainModule main;
    EmissionModule emission;

    // Starts emitting (from the start of the cycle unless paused).
    void Play();
    // Stops emitting; the particles alive fade out over their lifetime (isPlaying stays false).
    void Stop();
    void Pause();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Playing, with emission on and a positive rate.
    bool isEmitting() const;
    float time() const { return time_; }
    int particleCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Simulate(float dt);

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float clock_ = 0.0f;                        // simulated seconds, stopped or not
    std::deque<std::pair<float, float>> born_;  // (birth time, how many), oldest first
};

}  // namespace engine

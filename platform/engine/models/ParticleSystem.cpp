/*
 * Estimates how many particles are alive without tracking single ones. Each emitting step queues
 * one batch, a birth time with a possibly fractional count, and batches leave the front of the
 * queue once they reach startLifetime. Update feeds the frame time to Simulate; Play, Pause and
 * Stop only set the flags and cycle time it reads.
 */
#include "engine/models/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {
void ParticleSystem::MainModule::Reflect(TypeBuilder<MainModule>& t) {
    t.Field("duration", &MainModule::duration)
        .Field("loop", &MainModule::loop)
        .Field("playOnAwake", &MainModule::playOnAwake)
        .Field("startLifetime", &MainModule::startLifetime)
        .Field("startSpeed", &MainModule::startSpeed)
        .Field("startSize", &MainModule::startSize)
        .Field("startColor", &MainModule::startColor);
}

void ParticleSystem::EmissionModule::Reflect(TypeBuilder<EmissionModule>& t) {
    t.Field("enabled", &EmissionModule::enabled).Field("rateOverTime", &EmissionModule::rateOverTime);
}

// Modules are nested objects in content: "main": {"startColor": [...]}, "emission": {"enabled": false}.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}
ENGINE_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Play() {
    // Leaving a pause keeps the cycle time; a call while already playing restarts the cycle. Live
    // batches stay either way.
    if (!paused_) time_ = 0.0f;
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void ParticleSystem::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void ParticleSystem::Clear() { born_.clear(); }

void ParticleSystem::Emit(int count) {
    // Works while stopped or paused too; the burst ages from the current clock.
    if (count > 0 && main.startLifetime > 0.0f) born_.emplace_back(clock_, static_cast<float>(count));
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emission.enabled && emission.rateOverTime > 0.0f;
}

int ParticleSystem::particleCount() const {
    float n = 0.0f;
    for (const auto& b : born_) n += b.second;
    // Fractions add up across batches: five of 0.2 make one particle. The small addend keeps a
    // float sum just below a whole number from losing one.
    return static_cast<int>(std::floor(n + 1e-4f));
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
    // The negated test refuses a NaN step as well as zero and negative ones.
    if (paused_ || !(dt > 0.0f)) return;
    // Advances even when stopped, so that leftover batches still expire.
    clock_ += dt;
    while (!born_.empty() && clock_ - born_.front().first >= main.startLifetime) born_.pop_front();
    if (!playing_) return;
    if (isEmitting() && main.startLifetime > 0.0f) born_.emplace_back(clock_, emission.rateOverTime * dt);
    time_ += dt;
    // With a duration of 5, looping turns 5.2 into 0.2. A zero duration stops even with loop set,
    // since fmod by zero gives NaN.
    if (time_ >= main.duration) {
        if (main.loop && main.duration > 0.0f)
            time_ = std::fmod(time_, main.duration);
        else
            Stop();
    }
}

}  // namespace engine

/*
 * Models playback with flags and real-time stamps instead of sound. Play stamps the start, Pause
 * and UnPause shift it, and isPlaying works out on demand whether the clip has run its length, so
 * no per-frame update is needed.
 */
#include "engine/models/Audio.h"

#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}
ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::Awake() {
    if (playOnAwake && !clip.name.empty()) Play();
}

void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
    startedAt_ = Engine::Current().realTime();
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = Engine::Current().realTime();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start by the time spent paused: paused at 10 and resumed at 14, it shifts by 4, so
    // the elapsed time excludes the gap.
    startedAt_ += Engine::Current().realTime() - pausedAt_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || clip.name.empty()) return false;
    if (loop) return true;
    // A 3 second clip at pitch 1.5 ends after 2 seconds; a pitch of zero or less counts as 1.
    return Engine::Current().realTime() - startedAt_ < clip.length / (pitch > 0 ? pitch : 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    // Copies the source's current volume, so later changes don't alter the record.
    oneShots_.push_back({c, volumeScale, volume});
    trace::Emit("one_shot", {{"object", gameObject()->name()}, {"clip", c.name}, {"volumeScale", volumeScale}});
}

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}
ENGINE_REGISTER_COMPONENT(AudioListener);

namespace {
StaticReset g_reset([] {
    AudioListener::pause = false;
    AudioListener::volume = 1.0f;
});
}

}  // namespace engine

/*
 * Keeps a table of voices in step with the engine's audio sources and mixes them into the device's
 * buffer. Open starts the device, after which two threads work: Update, once a frame, adds,
 * changes and drops voices, while SDL calls Callback on its own thread to sum them. Both use
 * voices_, so Update changes it only under the device lock. Clips come through Clip, which caches
 * what MakeClip loads or synthesizes.
 */
#include "desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/models/Audio.h"

namespace desktop {
namespace {

// Only s is lowered, so part must be given in lower case.
bool Has(const std::string& s, const char* part) {
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(part) != std::string::npos;
}

}  // namespace

AudioClipData AudioMixer::MakeClip(const std::string& dir, const std::string& name, float seconds) {
    AudioClipData out;
    if (!dir.empty()) {
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        const std::string path = dir + "/" + name + ".wav";
        if (SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, kRate) >= 0) {
                // SDL converts in place and the data can grow on the way, so the buffer gets
                // len_mult times the file's size.
                std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult));
                std::copy(buf, buf + len, work.begin());
                cvt.buf = work.data();
                cvt.len = static_cast<int>(len);
                if (SDL_ConvertAudio(&cvt) == 0) {
                    // len_cvt is the converted size in bytes: 176400 bytes of mono floats make
                    // 44100 samples, one second.
                    const float* f = reinterpret_cast<const float*>(work.data());
                    out.samples.assign(f, f + cvt.len_cvt / static_cast<int>(sizeof(float)));
                }
            }
            SDL_FreeWAV(buf);
            // A file that loads but yields no samples falls through to the synthesized sound.
            if (!out.samples.empty()) return out;
        }
    }
    // A missing or negative length counts as 1 second; the rest is held to 0.1 to 4 seconds, so 10
    // gives 4 seconds, 176400 samples.
    const float len = std::clamp(seconds > 0 ? seconds : 1.0f, 0.1f, 4.0f);
    const size_t n = static_cast<size_t>(len * kRate);
    out.samples.resize(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float freq = 660.0f, amp = 0.25f * std::exp(-t * 6.0f);
        if (Has(name, "siren")) {
            freq = 700.0f + 250.0f * std::sin(t * 6.2831853f * 1.5f);
            amp = 0.18f;
        } else if (Has(name, "engine") || Has(name, "motor")) {
            freq = 70.0f + 8.0f * std::sin(t * 20.0f);
            amp = 0.15f;
        } else if (Has(name, "step") || Has(name, "foot")) {
            // The envelope restarts every 0.35 seconds, so a longer clip is a row of separate
            // thuds.
            freq = 120.0f;
            amp = 0.3f * std::exp(-std::fmod(t, 0.35f) * 30.0f);
        }
        // Phase is summed sample by sample rather than computed as freq * t, so a changing
        // frequency bends the wave without jumps.
        phase += freq / kRate;
        out.samples[i] = amp * static_cast<float>(std::sin(phase * 6.283185307179586));
    }
    return out;
}

bool AudioMixer::Open(const std::string& dir, std::string* why) {
    dir_ = dir;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    // With no changes allowed, SDL converts for the hardware itself, and Callback can count on
    // stereo floats at kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        *why = SDL_GetError();
        return false;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    // Zero makes a second Close do nothing and Update return at once.
    device_ = 0;
}

std::shared_ptr<const AudioClipData> AudioMixer::Clip(const std::string& name, float seconds) {
    auto& c = clips_[name];
    if (!c) c = std::make_shared<AudioClipData>(MakeClip(dir_, name, seconds));
    return c;
}

// Runs on SDL's audio thread with the device lock held. It moves positions on but erases no voice;
// Update does that.
void AudioMixer::Callback(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    float* out = reinterpret_cast<float*>(stream);
    const size_t frames = static_cast<size_t>(len) / (2 * sizeof(float));
    std::fill(out, out + frames * 2, 0.0f);
    for (auto& [key, v] : m->voices_) {
        const auto& s = v.clip->samples;
        if (s.empty()) continue;
        for (size_t i = 0; i < frames; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            const float x = s[v.position++] * v.volume;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
    }
    // Voices add up, so 0.8 and 0.7 would give 1.5; the sum is cut to 1.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Update() {
    if (!device_) return;
    const float master = engine::AudioListener::pause ? 0.0f : engine::AudioListener::volume;
    std::set<std::int64_t> alive;
    const auto sources = engine::FindObjectsOfType<engine::AudioSource>();
    // Clips are read or made before the audio thread is held up.
    for (engine::AudioSource* src : sources) {
        if (src->isPlaying() && !src->clip.name.empty()) Clip(src->clip.name, src->clip.length);
        const auto& shots = src->oneShots();
        auto seen = oneShotsSeen_.find(src->GetInstanceID());
        for (size_t i = seen == oneShotsSeen_.end() ? 0 : seen->second; i < shots.size(); ++i)
            Clip(shots[i].clip.name, shots[i].clip.length);
    }
    // From here the callback waits, so the loop below should find its clips already cached by the
    // pass above.
    SDL_LockAudioDevice(device_);
    for (engine::AudioSource* src : sources) {
        const std::int64_t id = src->GetInstanceID();
        alive.insert(id);
        const bool on = src->isActiveAndEnabled() && src->isPlaying() && !src->clip.name.empty();
        auto it = voices_.find(id);
        if (!on) {
            if (it != voices_.end()) voices_.erase(it);
        } else {
            // Clip and loop flag are taken once, when the voice starts; volume is refreshed each
            // frame.
            if (it == voices_.end()) {
                Voice v;
                v.clip = Clip(src->clip.name, src->clip.length);
                v.loop = src->loop;
                it = voices_.emplace(id, std::move(v)).first;
            }
            it->second.volume = src->mute ? 0.0f : src->volume * master;
        }
        size_t& seen = oneShotsSeen_[id];
        const auto& shots = src->oneShots();
        for (; seen < shots.size(); ++seen) {
            Voice v;
            v.clip = Clip(shots[seen].clip.name, shots[seen].clip.length);
            v.volume = src->mute ? 0.0f : shots[seen].volume * shots[seen].volumeScale * master;
            voices_.emplace(nextOneShot_--, std::move(v));
        }
    }
    // Sources gone, and one-shots played out.
    for (auto it = voices_.begin(); it != voices_.end();) {
        // A source's own voice stays after its last sample while the source lives and plays, as
        // erasing it would start the clip again next frame.
        const bool done =
            it->first < 0 ? it->second.position >= it->second.clip->samples.size() : !alive.count(it->first);
        it = done ? voices_.erase(it) : std::next(it);
    }
    for (auto it = oneShotsSeen_.begin(); it != oneShotsSeen_.end();)
        it = alive.count(it->first) ? std::next(it) : oneShotsSeen_.erase(it);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace desktop

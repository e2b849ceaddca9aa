#pragma once
// Voices the audio model: each playing source (and each one-shot) mixed at its volume, on real time.
// Clips are content/audio/NAME.wav; a clip the content lacks is made up from its name (a siren
// sweeps, an engine hums, the rest chime), so every sound the game plays is heard.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

struct AudioClipData {
    std::vector<float> samples;  // mono, at the device's rate
};

class AudioMixer {
public:
    static constexpr int kRate = 44100;
    ~AudioMixer() { Close(); }
    // False (and silent from then on) when there is no audio device.
    bool Open(const std::string& audioDir, std::string* why);
    void Close();
    // Main thread, once a frame: matches the voices to the sources that play now.
    void Update();
    // A clip as heard: the file when there is one, else one made up from the name.
    static AudioClipData MakeClip(const std::string& audioDir, const std::string& name, float seconds);

private:
    struct Voice {
        std::shared_ptr<const AudioClipData> clip;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
    };
    static void Callback(void* self, Uint8* stream, int len);
    std::shared_ptr<const AudioClipData> Clip(const std::string& name, float seconds);

    SDL_AudioDeviceID device_ = 0;
    std::string dir_;
    std::map<std::string, std::shared_ptr<const AudioClipData>> clips_;
    // Keyed by the source's instance id; one-shots by (id, count) with negative keys.
    std::map<std::int64_t, Voice> voices_;  // shared with the audio thread under the device lock
    std::map<std::int64_t, size_t> oneShotsSeen_;
    std::int64_t nextOneShot_ = -1;
};

}  // namespace desktop

#pragma once
// Audio as a model: what plays, how loud, looping or not. The desktop front end may voice it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 1.0f;
    bool operator==(const AudioClip&) const = default;
};

template <>
struct FieldTraits<AudioClip> {
    static bool Read(const nlohmann::json& v, AudioClip& out, LoadContext& ctx, std::string* err) {
        if (v.is_null()) {
            out = AudioClip{"", 0};
            return true;
        }
        if (v.is_string()) {
            out = AudioClip{v.get<std::string>(), 1.0f};
            return true;
        }
        if (v.is_object() && v.contains("name") && v["name"].is_string() &&
            (!v.contains("length") || v["length"].is_number())) {
            float length = 1.0f;
            if (v.contains("length") && !detail::ReadFloat(v["length"], &length, ctx, err)) return false;
            out = AudioClip{v["name"].get<std::string>(), length};
            return true;
        }
        return detail::Fail(err, ctx, "expected a clip name");
    }
};

class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void Awake() override;
    void Play();
    void Stop();
    // A paused clip holds its place and goes on from there.
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1.0f);
    bool isPlaying() const;
    // One-shots started on this source, for tests and the front end.
    struct OneShot {
        AudioClip clip;
        float volumeScale;
        float volume;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

private:
    bool playing_ = false;
    bool paused_ = false;
    // Real seconds: a clip plays out at any time scale.
    double startedAt_ = 0;
    double pausedAt_ = 0;
    std::vector<OneShot> oneShots_;
};

class AudioListener final : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    static inline bool pause = false;
    static inline float volume = 1.0f;
};

}  // namespace engine

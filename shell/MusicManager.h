#pragma once
// The game run's one music player: a looping clip, menu or gameplay music, that survives scene
// loads. Its volume is the audio source's content volume times the saved music factor, and it
// follows the music sliders of the menu, the selection scene and the city HUD live.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/models/Audio.h"

namespace game {

class MusicManager final : public engine::Component {
    ENGINE_COMPONENT(MusicManager)
public:
    // The live music singleton; a destroyed one reads as none.
    static inline engine::Ref<MusicManager> Instance;

    engine::AudioClip menuMusic;
    engine::AudioClip gameplayMusic;

    // Nothing for no clip or for the clip already set (the playing music is not restarted);
    // otherwise stop, set the clip, loop, unmute and play from the start.
    void PlayMusic(const engine::AudioClip& clip);
    void PlayMenuMusic();
    void PlayGameplayMusic();
    // Stops and clears the clip, so the next PlayMusic starts from the beginning even with the same clip.
    void StopMusic();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    float baseVolume() const { return currVolume; }

private:
    void OnMusicValueChange(float val);
    bool IsTheInstance() const { return Instance.get() == this; }

    float currVolume = 1.0f;
    engine::Ref<engine::AudioSource> audioSource;
    bool subscribed_ = false;
};

}  // namespace game

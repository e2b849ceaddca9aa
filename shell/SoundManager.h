#pragma once
// Short sounds of one scene, above all the button click. The latest created one is the Instance;
// its volume is the audio source's content volume times the saved sound factor, and it follows the
// sound sliders of the menu, the selection scene and the city HUD live.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/models/Audio.h"

namespace game {

class SoundManager final : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    // The most recently created sound manager; a destroyed one reads as none.
    static inline engine::Ref<SoundManager> Instance;

    // The click, once over the source; overlapping clicks mix.
    void ClickSound(float volume);
    void PlayOneShot(const engine::AudioClip& clip, float volume);

    // Plays the click on the live sound manager, if any: without one the caller's action goes on silently.
    static void Click(float volume);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::AudioClip m_ClickSoundClip;

private:
    void OnSoundValueChange(float val);

    float currVolume = 1.0f;
    engine::Ref<engine::AudioSource> audioSource;
    bool subscribed_ = false;
};

}  // namespace game

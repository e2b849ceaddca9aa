#pragma once
// Scene builders for the audio singletons' tests: a music object with its source, a sound object
// with its click, both as scene content would set them (base volumes below 1).
#include "engine/core/GameObject.h"
#include "engine/models/Audio.h"
#include "shell/MusicManager.h"
#include "shell/SoundManager.h"

namespace shell_test {

inline const engine::AudioClip kMenuClip{"MenuMusic", 32.0f};
inline const engine::AudioClip kGameplayClip{"GameplayMusic", 32.0f};
inline const engine::AudioClip kClickClip{"Click", 0.08f};

inline game::MusicManager* AddMusic(const char* name = "MusicManager", float baseVolume = 0.8f) {
    auto* go = engine::GameObject::Create(name);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->volume = baseVolume;
    source->playOnAwake = false;
    auto* music = go->AddComponent<game::MusicManager>();
    music->menuMusic = kMenuClip;
    music->gameplayMusic = kGameplayClip;
    return music;
}

inline game::SoundManager* AddSound(const char* name = "SoundManager", float baseVolume = 0.5f) {
    auto* go = engine::GameObject::Create(name);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->volume = baseVolume;
    source->playOnAwake = false;
    auto* sound = go->AddComponent<game::SoundManager>();
    sound->m_ClickSoundClip = kClickClip;
    return sound;
}

}  // namespace shell_test

/*
 * Plays one-shot sounds over a single audio source and keeps that source's volume in step with the
 * sound setting. Awake publishes the object as Instance, which the static Click uses. Start reads
 * the source's own volume as the base, applies the saved factor and subscribes to three sound
 * events; each later event runs OnSoundValueChange, and OnDestroy undoes the subscriptions.
 */
#include "shell/SoundManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"
#include "shell/DataManager.h"
#include "shell/HudVolumeDelegates.h"
#include "shell/MenuManager.h"
#include "shell/VehicleSelection.h"

namespace game {

using namespace engine;

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
    t.Field("m_ClickSoundClip", &SoundManager::m_ClickSoundClip);
}
ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {
const StaticReset kReset([] { SoundManager::Instance.reset(); });

void TraceVolume(const AudioSource& source) {
    trace::Emit("audio", {{"source", "sound"}, {"event", "volume"}, {"volume", source.volume}});
}
}  // namespace

void SoundManager::Awake() { Instance.reset(this); }

void SoundManager::Start() {
    audioSource.reset(GetComponent<AudioSource>());
    if (!audioSource) {
        Debug::LogError("[SoundManager] No AudioSource on '" + gameObject()->Path() + "'.");
        return;
    }
    // The base is kept unscaled, so changes don't pile up: a source at 0.8 with a saved factor of
    // 0.5 plays at 0.4, and a later factor of 1 brings back 0.8.
    currVolume = audioSource->volume;
    audioSource->volume = currVolume * DataManager::GetSoundVolume();
    TraceVolume(*audioSource);
    MenuManager::OnSoundChange.Add(this, &SoundManager::OnSoundValueChange);
    HudVolumeDelegates::OnSoundChange.Add(this, &SoundManager::OnSoundValueChange);
    VehicleSelection::OnSoundChange.Add(this, &SoundManager::OnSoundValueChange);
    subscribed_ = true;
}

void SoundManager::OnDestroy() {
    // Start may have returned early for want of a source, and then there is nothing to remove.
    if (!subscribed_) return;
    MenuManager::OnSoundChange.Remove(this, &SoundManager::OnSoundValueChange);
    HudVolumeDelegates::OnSoundChange.Remove(this, &SoundManager::OnSoundValueChange);
    VehicleSelection::OnSoundChange.Remove(this, &SoundManager::OnSoundValueChange);
    subscribed_ = false;
}

void SoundManager::ClickSound(float volume) { PlayOneShot(m_ClickSoundClip, volume); }

void SoundManager::PlayOneShot(const AudioClip& clip, float volume) {
    // Before Start (or without a source) there is nothing to play over.
    if (!audioSource) audioSource.reset(GetComponent<AudioSource>());
    // A clip without a name counts as no clip, so an unset m_ClickSoundClip plays nothing.
    if (!audioSource || clip.name.empty()) return;
    audioSource->PlayOneShot(clip, volume);
}

void SoundManager::Click(float volume) {
    if (SoundManager* s = Instance.get()) s->ClickSound(volume);
}

void SoundManager::OnSoundValueChange(float val) {
    if (!audioSource) return;
    audioSource->volume = currVolume * val;
    TraceVolume(*audioSource);
}

}  // namespace game

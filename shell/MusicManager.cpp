/*
 * Keeps one music player alive across scenes. Awake claims the singleton or destroys the newcomer,
 * Start takes the source's base volume and subscribes to the three volume events, and OnDestroy
 * undoes both. PlayMusic changes the clip, while the volume is set separately, as the base times
 * the latest factor.
 */
#include "shell/MusicManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"
#include "shell/DataManager.h"
#include "shell/HudVolumeDelegates.h"
#include "shell/MenuManager.h"
#include "shell/VehicleSelection.h"

namespace game {

using namespace engine;

void MusicManager::Reflect(TypeBuilder<MusicManager>& t) {
    t.Field("menuMusic", &MusicManager::menuMusic).Field("gameplayMusic", &MusicManager::gameplayMusic);
}
ENGINE_REGISTER_COMPONENT(MusicManager);

namespace {
const StaticReset kReset([] { MusicManager::Instance.reset(); });

// Music changes are what a player hears first; the trace shows each one with the volume it plays at.
void TraceMusic(const char* event, const AudioSource* source) {
    nlohmann::json f{{"source", "music"}, {"event", event}};
    // StopMusic passes null, so its entry carries no clip or volume.
    if (source) {
        f["clip"] = source->clip.name;
        f["volume"] = source->volume;
    }
    trace::Emit("audio", std::move(f));
}
}  // namespace

void MusicManager::Awake() {
    if (Instance && !IsTheInstance()) {
        // A later scene brought its own copy: the first one's music goes on without a break.
        Destroy(gameObject());
        return;
    }
    Instance.reset(this);
    DontDestroyOnLoad(gameObject());
    // Fetched in Awake rather than Start, because MenuManager::Start may ask for music before this
    // component's own Start has run.
    audioSource.reset(GetComponent<AudioSource>());
    if (!audioSource) Debug::LogError("[MusicManager] No AudioSource on '" + gameObject()->Path() + "'.");
}

void MusicManager::Start() {
    if (!IsTheInstance() || !audioSource) return;
    // The base must be read before the source is scaled. With 0.8 on the source and a saved factor
    // of 0.5, currVolume stays 0.8 and the source plays at 0.4.
    currVolume = audioSource->volume;
    audioSource->volume = currVolume * DataManager::GetMusicVolume();
    TraceMusic("volume", audioSource.get());
    MenuManager::OnMusicChange.Add(this, &MusicManager::OnMusicValueChange);
    HudVolumeDelegates::OnMusicChange.Add(this, &MusicManager::OnMusicValueChange);
    VehicleSelection::OnMusicChange.Add(this, &MusicManager::OnMusicValueChange);
    subscribed_ = true;
}

void MusicManager::OnDestroy() {
    if (subscribed_) {
        MenuManager::OnMusicChange.Remove(this, &MusicManager::OnMusicValueChange);
        HudVolumeDelegates::OnMusicChange.Remove(this, &MusicManager::OnMusicValueChange);
        VehicleSelection::OnMusicChange.Remove(this, &MusicManager::OnMusicValueChange);
        subscribed_ = false;
    }
    // A duplicate destroyed by Awake also ends up here and must not clear the reference to the
    // surviving player.
    if (IsTheInstance()) Instance.reset();
}

void MusicManager::PlayMusic(const AudioClip& clip) {
    if (!audioSource || clip.name.empty() || audioSource->clip == clip) return;
    audioSource->Stop();
    audioSource->clip = clip;
    audioSource->loop = true;
    audioSource->mute = false;
    audioSource->Play();
    TraceMusic("play", audioSource.get());
}

void MusicManager::PlayMenuMusic() { PlayMusic(menuMusic); }

void MusicManager::PlayGameplayMusic() { PlayMusic(gameplayMusic); }

void MusicManager::StopMusic() {
    if (!audioSource) return;
    audioSource->Stop();
    audioSource->clip = AudioClip{"", 0.0f};
    TraceMusic("stop", nullptr);
}

void MusicManager::OnMusicValueChange(float val) {
    if (!audioSource) return;
    // Scaled from the base, not from the current volume, or changes would compound: going from 0.5
    // back to 1 has to give 0.8 again, not stay at 0.4.
    audioSource->volume = currVolume * val;
    TraceMusic("volume", audioSource.get());
}

}  // namespace game

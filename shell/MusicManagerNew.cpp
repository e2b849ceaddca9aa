/*
 * Starts one persistent music player from Awake, with the clip chosen by the active scene's name.
 * While an instance lives, a later copy destroys itself before it reaches that choice, so changing
 * scenes does not change the clip.
 */
#include "shell/MusicManagerNew.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"

namespace game {

using namespace engine;

void MusicManagerNew::Reflect(TypeBuilder<MusicManagerNew>& t) {
    t.Field("audioSource", &MusicManagerNew::audioSource)
        .Field("selectionMusic", &MusicManagerNew::selectionMusic)
        .Field("gamePlayMusic", &MusicManagerNew::gamePlayMusic);
}
ENGINE_REGISTER_COMPONENT(MusicManagerNew);

namespace {
const StaticReset kReset([] { MusicManagerNew::instance.reset(); });
}

void MusicManagerNew::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance.reset(this);
    DontDestroyOnLoad(gameObject());
    // A source assigned in the scene wins; the one on this object is the fallback. With neither,
    // the instance stays registered but plays nothing.
    if (!audioSource) audioSource.reset(GetComponent<AudioSource>());
    if (!audioSource) return;
    Scene* active = SceneManager::GetActiveScene();
    const std::string scene = active ? active->name() : std::string();
    // In a scene with another name the source keeps the clip it already has, and Play starts that
    // one.
    if (scene == "Menu" || scene == "VehicleSelection")
        audioSource->clip = selectionMusic;
    else if (scene == "New Environment")
        audioSource->clip = gamePlayMusic;
    audioSource->Play();
    trace::Emit("audio", {{"source", "music"},
                          {"event", "play"},
                          {"clip", audioSource->clip.name},
                          {"volume", audioSource->volume}});
}

}  // namespace game

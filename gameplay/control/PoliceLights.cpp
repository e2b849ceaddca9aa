/*
 * Runs the siren and the lamps from one switch, `activeLight`, which is read again each frame.
 * While it is on, a timer counts down from 1, each expiry moves `lightNum` one step on, and the
 * step decides which lamps burn. While it is off, the siren is muted and the lamps are kept dark,
 * but timer and step keep their values, so the pattern resumes where it stopped.
 */
#include "gameplay/control/PoliceLights.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/core/Time.h"

namespace game {

using engine::Debug;

void PoliceLights::Reflect(engine::TypeBuilder<PoliceLights>& t) {
    t.Field("activeLight", &PoliceLights::activeLight)
        .Field("time", &PoliceLights::time)
        .Field("policeAudioSource", &PoliceLights::policeAudioSource)
        .Field("policeAudioClips", &PoliceLights::policeAudioClips)
        .Field("RedLights", &PoliceLights::RedLights)
        .Field("BlueLights", &PoliceLights::BlueLights);
}
ENGINE_REGISTER_COMPONENT(PoliceLights);

void PoliceLights::Awake() {
    if (policeAudioClips.empty()) return;
    if (!policeAudioSource) {
        Debug::LogError("[PoliceLights] " + gameObject()->Path() + " has siren clips but no audio source.");
        return;
    }
    policeAudioSource->clip = RandomClip();
    policeAudioSource->Play();
}

// Update can get here with no clips at all, when there is no index to draw, so the empty list is
// answered first.
engine::AudioClip PoliceLights::RandomClip() const {
    if (policeAudioClips.empty()) return engine::AudioClip{"", 0.0f};
    int i = engine::Random::Range(0, static_cast<int>(policeAudioClips.size()));
    return policeAudioClips[static_cast<size_t>(i)];
}

void PoliceLights::Switch(const std::vector<engine::Ref<engine::Light>>& lamps, bool on) {
    for (const auto& lamp : lamps)
        if (lamp) lamp->set_enabled(on);
}

void PoliceLights::Update() {
    if (!activeLight) {
        // The mute flag limits this to the first frame after switching off, so one new clip is
        // drawn per switch-off and not one per frame.
        if (policeAudioSource && !policeAudioSource->mute) {
            policeAudioSource->clip = RandomClip();
            policeAudioSource->mute = true;
        }
        Switch(RedLights, false);
        Switch(BlueLights, false);
        return;
    }
    // At the default 20 a step lasts 1 / 20 = 0.05 s and the twelve steps 0.6 s. A frame advances
    // one step at most, however long it took.
    timer = engine::Mathf::MoveTowards(timer, 0.0f, engine::Time::deltaTime * time);
    if (timer == 0.0f) {
        lightNum += 1;
        if (lightNum == 13) lightNum = 1;
        timer = 1.0f;
    }
    if (policeAudioSource) {
        policeAudioSource->mute = false;
        if (!policeAudioSource->isPlaying()) policeAudioSource->Play();
    }
    switch (lightNum) {
        case 1:
        case 3:
            Switch(RedLights, true);
            Switch(BlueLights, false);
            break;
        case 5:
        case 7:
            Switch(BlueLights, true);
            Switch(RedLights, false);
            break;
        case 2:
        case 4:
        case 6:
        case 8:
            Switch(RedLights, false);
            Switch(BlueLights, false);
            break;
        // Steps 9 to 12 change nothing, so the lamps stay dark as step 8 left them: a pause before
        // red starts again.
        default:
            break;
    }
}

}  // namespace game

#pragma once
// Flashes a vehicle's red and blue lamps in a twelve-step pattern and plays its siren.
#include <vector>

#include "engine/models/Audio.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/models/Light.h"

namespace game {

class PoliceLights final : public engine::Component {
    ENGINE_COMPONENT(PoliceLights)
public:
    bool activeLight = true;
    // Steps of the pattern per second.
    float time = 20.0f;
    engine::Ref<engine::AudioSource> policeAudioSource;
    std::vector<engine::AudioClip> policeAudioClips;
    std::vector<engine::Ref<engine::Light>> RedLights;
    std::vector<engine::Ref<engine::Light>> BlueLights;
    // Time left in the current step, from 1 down to 0.
    float timer = 0.0f;
    // The current step, 1 to 12 once running.
    int lightNum = 0;

    void Awake() override;
    void Update() override;

private:
    engine::AudioClip RandomClip() const;
    static void Switch(const std::vector<engine::Ref<engine::Light>>& lamps, bool on);
};

}  // namespace game

#pragma once
// A standalone music player that picks its clip once, by the name of the scene it is created in,
// and plays it across scene loads. Nothing else in the game refers to it.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/models/Audio.h"

namespace game {

class MusicManagerNew final : public engine::Component {
    ENGINE_COMPONENT(MusicManagerNew)
public:
    static inline engine::Ref<MusicManagerNew> instance;

    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClip selectionMusic;  // "Menu" and "VehicleSelection"
    engine::AudioClip gamePlayMusic;   // "New Environment"

    void Awake() override;
};

}  // namespace game

#pragma once
// Cancels the launch's automatic app-open ad at the player's first touch after the first second,
// once per process; instances in later scenes hide themselves when their scene starts.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class AppOpenAdapter final : public engine::Component {
    ENGINE_COMPONENT(AppOpenAdapter)
public:
    // Set at process start, cleared by the first counted touch.
    static inline bool flag = true;
    // Real-time seconds since this component started.
    float timer = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace game

#pragma once
// The once-a-second reachability poll: reports each change of the cheap test, on real time.
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class CheckInternetOverTime final : public engine::Component {
    ENGINE_COMPONENT(CheckInternetOverTime)
public:
    std::function<void(bool)> statusChanged;
    float timer = -1.0f;
    // The last reachability seen; a first report comes only once the device is offline.
    bool status = true;

    void SetCallback(std::function<void(bool)> callback) { statusChanged = std::move(callback); }
    void Update() override;
};

}  // namespace game

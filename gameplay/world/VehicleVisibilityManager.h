#pragma once
// Switches the enterable vehicles off while they are neither on screen nor near the player, and on again
// when he comes back, once every checkInterval seconds.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
class Renderer;
}

namespace game {

class VehiclePlayer;

class VehicleVisibilityManager final : public engine::Component {
    ENGINE_COMPONENT(VehicleVisibilityManager)
public:
    struct VehicleRendererData {
        engine::Ref<engine::GameObject> obj;
        std::vector<engine::Ref<engine::Renderer>> renderers;
        // The active state seen on the last pass, or set by it.
        bool isActive = true;
        // Switched off by the culling: only these are switched on again.
        bool culled = false;
    };

    engine::Ref<engine::Transform> playerOnFoot;
    float disableDistance = 150.0f;
    float checkInterval = 1.0f;
    float activationMargin = 10.0f;

    VehiclePlayer* currentVehicle() const;
    void SetCurrentVehicle(VehiclePlayer*) {}
    void ClearCurrentVehicle() {}

    void Start() override;
    void Update() override;

    // One culling pass now.
    void Pass();
    const std::vector<VehicleRendererData>& vehicles() const { return vehicles_; }

private:
    void Switch(VehicleRendererData& vehicle, bool on);

    float timer_ = 0.0f;
    std::vector<VehicleRendererData> vehicles_;
};

}  // namespace game

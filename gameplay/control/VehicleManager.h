#pragma once
// The city scene's registry of vehicles, keyed by the GUID each vehicle draws for this run.
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace game {

class UIManager;
class VehiclePlayer;

class VehicleManager final : public engine::Component {
    ENGINE_COMPONENT(VehicleManager)
public:
    // The registry created last.
    static inline engine::Ref<VehicleManager> Instance;

    std::unordered_map<std::string, engine::Ref<VehiclePlayer>> vehicleMap;

    // None for an empty, unknown or destroyed vehicle's GUID.
    VehiclePlayer* GetVehicleByGUID(const std::string& guid) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPlayerEnterInCar(std::string vehicleGuid);

    engine::Ref<UIManager> subscribedHud_;
};

}  // namespace game

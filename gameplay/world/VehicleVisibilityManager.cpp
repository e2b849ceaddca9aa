#include "gameplay/world/VehicleVisibilityManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/models/Renderer.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"

namespace game {

void VehicleVisibilityManager::Reflect(engine::TypeBuilder<VehicleVisibilityManager>& t) {
    t.Field("playerOnFoot", &VehicleVisibilityManager::playerOnFoot)
        .Field("disableDistance", &VehicleVisibilityManager::disableDistance)
        .Field("checkInterval", &VehicleVisibilityManager::checkInterval)
        .Field("activationMargin", &VehicleVisibilityManager::activationMargin);
}
ENGINE_REGISTER_COMPONENT(VehicleVisibilityManager);

VehiclePlayer* VehicleVisibilityManager::currentVehicle() const {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->CurrentVehiclePlayer.get() : nullptr;
}

void VehicleVisibilityManager::Start() {
    for (VehiclePlayer* vehicle : engine::FindObjectsOfType<VehiclePlayer>(true)) {
        engine::GameObject* go = vehicle->gameObject();
        VehicleRendererData data;
        for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true))
            data.renderers.emplace_back(r);
        if (data.renderers.empty()) {
            engine::Debug::LogWarning(go->name() + " has no renderers and will be ignored.");
            continue;
        }
        data.obj.reset(go);
        data.isActive = go->activeSelf();
        vehicles_.push_back(std::move(data));
    }
    engine::Debug::Log("[VehicleVisibilityManager] Managing " + std::to_string(vehicles_.size()) +
                       " vehicles.");
}

void VehicleVisibilityManager::Update() {
    timer_ += engine::Time::deltaTime;
    if (timer_ < checkInterval) return;
    timer_ = 0.0f;
    Pass();
}

void VehicleVisibilityManager::Switch(VehicleRendererData& vehicle, bool on) {
    vehicle.obj->SetActive(on);
    vehicle.isActive = on;
    vehicle.culled = !on;
}

void VehicleVisibilityManager::Pass() {
    // In a vehicle the player is where it is; with none (or on foot) he is the officer.
    GameManager* gm = GameManager::instance.get();
    VehiclePlayer* current = currentVehicle();
    const engine::Transform* reference =
        gm && gm->IsInsideVehicle && current ? current->transform() : playerOnFoot.get();
    if (!reference) return;
    const engine::Vector3 from = reference->position();
    const float comeBack = disableDistance - activationMargin;
    for (VehicleRendererData& vehicle : vehicles_) {
        if (!vehicle.obj) continue;
        // Someone else (a swap, a mission) may have switched it since: that state is the one to judge.
        vehicle.isActive = vehicle.obj->activeSelf();
        if (vehicle.isActive) vehicle.culled = false;
        bool seen = false;
        for (const auto& r : vehicle.renderers)
            if (r && r->isVisible()) {
                seen = true;
                break;
            }
        if (seen) {
            if (!vehicle.isActive && vehicle.culled) Switch(vehicle, true);
            continue;
        }
        engine::Vector3 offset = vehicle.obj->transform()->position() - from;
        offset.y = 0.0f;
        const float distance = offset.magnitude();
        if (distance > disableDistance && vehicle.isActive)
            Switch(vehicle, false);
        else if (distance < comeBack && !vehicle.isActive && vehicle.culled)
            Switch(vehicle, true);
    }
}

}  // namespace game

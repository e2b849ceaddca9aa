/*
 * Two seconds after its object is enabled, picks a start for the route line, hands start and
 * target to the GpsHandler and switches that handler's object on; disabling drops the wait and
 * switches it off. The start is sought in order: GameManager's current vehicle, the object
 * answered by FindPoliceManObject, then VehiclePlayer::Instance.
 */
#include "gameplay/missions/SetGpsToTarget.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/GpsHandler.h"

namespace game {

void SetGpsToTarget::Reflect(engine::TypeBuilder<SetGpsToTarget>& t) {
    t.Field("gpsHandler", &SetGpsToTarget::gpsHandler)
        .Field("target", &SetGpsToTarget::target)
        .Method("SetGPSAfterDelay", &SetGpsToTarget::SetGPSAfterDelay);
}
ENGINE_REGISTER_COMPONENT(SetGpsToTarget);

static engine::StaticReset g_resetSetGpsToTarget([] { SetGpsToTarget::FindPoliceManObject = nullptr; });

void SetGpsToTarget::OnEnable() { Invoke("SetGPSAfterDelay", 2.0f, [this] { SetGPSAfterDelay(); }); }

void SetGpsToTarget::OnDisable() {
    // A pointing still pending would switch the line back on for a mission that has ended.
    CancelInvoke("SetGPSAfterDelay");
    if (gpsHandler) gpsHandler->gameObject()->SetActive(false);
}

void SetGpsToTarget::SetGPSAfterDelay() {
    GameManager* gm = GameManager::instance.get();
    player = gm ? gm->CurrentVehiclePlayer : engine::Ref<VehiclePlayer>();
    if (!player) {
        engine::GameObject* officer = FindPoliceManObject ? FindPoliceManObject() : nullptr;
        if (officer) {
            SetGps(officer->transform());
            return;
        }
        // Stored in player like the current vehicle, so the helicopter test below covers this
        // fallback too. With no vehicle here either, the line is left as it was.
        player = VehiclePlayer::Instance;
    }
    // From the helicopter the line keeps its last start and target.
    if (player && player->m_VehicleType != VehicleType::Helicopter) SetGps(player->transform());
}

void SetGpsToTarget::SetGps(engine::Transform* from) {
    if (!gpsHandler) {
        engine::Debug::LogError("[SetGpsToTarget] GpsHandler is not assigned! " + gameObject()->Path());
        return;
    }
    // Both ends are set before the activation, so code run by it finds the new route.
    gpsHandler->From.reset(from);
    gpsHandler->Target = target;
    gpsHandler->gameObject()->SetActive(true);
}

}  // namespace game

#include "gameplay/world/StreetLightRecycle.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/models/Renderer.h"
#include "gameplay/world/PlayerController.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"

namespace game {

void StreetLightRecycle::Reflect(engine::TypeBuilder<StreetLightRecycle>& t) {
    t.Field("PlayerCanCollision", &StreetLightRecycle::PlayerCanCollision)
        .Field("PlayerCarCanCollision", &StreetLightRecycle::PlayerCarCanCollision)
        .Field("resetKinematicTime", &StreetLightRecycle::resetKinematicTime)
        .Dump([](const StreetLightRecycle& self, nlohmann::json& out) { out["hidden"] = self.hidden(); });
}
ENGINE_REGISTER_COMPONENT(StreetLightRecycle);

namespace {
bool OnLayer(const engine::Collision& c, const char* layer) {
    engine::GameObject* other = c.rigidbody ? c.rigidbody->gameObject() : c.gameObject;
    const int wanted = engine::LayerMask::NameToLayer(layer);
    return wanted >= 0 &&
           ((other && other->layer() == wanted) || (c.gameObject && c.gameObject->layer() == wanted));
}
}  // namespace

void StreetLightRecycle::Start() {
    oldPoisition_ = transform()->position();
    oldRatation_ = transform()->eulerAngles();
    rb_.reset(GetComponent<engine::Rigidbody>());
    renderer_.reset(GetComponent<engine::Renderer>());
    box_.reset(GetComponent<engine::BoxCollider>());
    capsule_.reset(GetComponent<engine::CapsuleCollider>());
    StartCoroutine(DisplacementCheck());
}

engine::Coroutine StreetLightRecycle::DisplacementCheck() {
    for (;;) {
        co_await engine::WaitForSeconds{AppearTime_};
        const engine::Vector3 home = transform()->InverseTransformPoint(oldPoisition_);
        if (std::fabs(home.x) > kDisplaced || std::fabs(home.z) > kDisplaced) RecycleDelay();
    }
}

void StreetLightRecycle::Reschedule(std::string_view method, float seconds,
                                    void (StreetLightRecycle::*step)()) {
    CancelInvoke(method);
    Invoke(method, seconds, [this, step] { (this->*step)(); });
}

bool StreetLightRecycle::LeftItsPlace() const {
    return (transform()->position() - oldPoisition_).sqrMagnitude() >= 1e-10f;
}

void StreetLightRecycle::SetKinematic(bool on) {
    if (rb_) rb_->set_isKinematic(on);
}

void StreetLightRecycle::OnCollisionEnter(const engine::Collision& collision) {
    if (OnLayer(collision, "Player")) {
        if (!PlayerCanCollision)
            SetKinematic(true);
        else if (LeftItsPlace())
            Reschedule("RecycleDelay", DisappearTime_, &StreetLightRecycle::RecycleDelay);
    }
    if (OnLayer(collision, "PlayerCar")) {
        if (!PlayerCarCanCollision)
            SetKinematic(true);
        else if (LeftItsPlace())
            Reschedule("RecycleDelay", DisappearTime_, &StreetLightRecycle::RecycleDelay);
    }
}

void StreetLightRecycle::OnCollisionExit(const engine::Collision& collision) {
    if (OnLayer(collision, "Player") || OnLayer(collision, "PlayerCar"))
        Reschedule("resetKinematic", resetKinematicTime, &StreetLightRecycle::resetKinematic);
}

void StreetLightRecycle::RecycleDelay() {
    hidden_ = true;
    if (renderer_) renderer_->set_enabled(false);
    if (box_) box_->set_enabled(false);
    if (capsule_) capsule_->set_enabled(false);
    // Hidden, it must stay immovable: physics comes back only when it reappears.
    CancelInvoke("resetKinematic");
    SetKinematic(true);
    PlayerController* player = PlayerController::instance.get();
    bool far = false;
    if (player) {
        const engine::Vector3 seen = transform()->InverseTransformPoint(player->transform()->position());
        far = std::fabs(seen.z) >= kFarAway || std::fabs(seen.x) > kFarAway;
    }
    if (far)
        Reschedule("ReSetItem", AppearTime_, &StreetLightRecycle::ReSetItem);
    else
        Reschedule("RecycleDelay", DisappearTime_, &StreetLightRecycle::RecycleDelay);
}

void StreetLightRecycle::ReSetItem() {
    hidden_ = false;
    transform()->set_position(oldPoisition_);
    transform()->set_eulerAngles(oldRatation_);
    if (renderer_) renderer_->set_enabled(true);
    if (box_) box_->set_enabled(true);
    if (capsule_) capsule_->set_enabled(true);
    Reschedule("resetKinematic", kPhysicsBackAfterReappearing, &StreetLightRecycle::resetKinematic);
}

}  // namespace game

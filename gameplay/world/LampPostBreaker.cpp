/*
 * Keeps the post still as a kinematic body with a trigger box until something tagged carTag
 * enters, then frees and pushes the body, makes the box solid and adds the optional particles and
 * sound. After that shouldReset decides: a delayed reset restores the pose and re-arms the
 * trigger, or the object is destroyed. Start must run first, since it stores the pose and the
 * components that the later steps use.
 */
#include "gameplay/world/LampPostBreaker.h"

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "gameplay/control/Player.h"
#include "gameplay/missions/MissionActor.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"

namespace game {

void LampPostBreaker::Reflect(engine::TypeBuilder<LampPostBreaker>& t) {
    t.Field("carTag", &LampPostBreaker::carTag)
        .Field("resetDelay", &LampPostBreaker::resetDelay)
        .Field("shouldReset", &LampPostBreaker::shouldReset)
        .Field("breakParticlesPrefab", &LampPostBreaker::breakParticlesPrefab)
        .Field("breakSound", &LampPostBreaker::breakSound)
        .Field("breakForce", &LampPostBreaker::breakForce)
        .Dump([](const LampPostBreaker& self, nlohmann::json& out) { out["isBroken"] = self.isBroken(); });
}
ENGINE_REGISTER_COMPONENT(LampPostBreaker);

void LampPostBreaker::Start() {
    // Taken once, before any knock, so every reset returns to the same pose and no drift builds
    // up.
    originalPosition_ = transform()->position();
    originalRotation_ = transform()->rotation();
    // A missing body or audio source is added, but a missing box is not, hence the later checks on
    // box_.
    auto* rb = GetComponent<engine::Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<engine::Rigidbody>();
    rb->set_isKinematic(true);
    rb->set_mass(kMass);
    rb_.reset(rb);
    box_.reset(GetComponent<engine::BoxCollider>());
    if (box_) box_->isTrigger = true;
    auto* audio = GetComponent<engine::AudioSource>();
    audioSource_.reset(audio ? audio : gameObject()->AddComponent<engine::AudioSource>());
}

void LampPostBreaker::OnTriggerEnter(engine::Collider* other) {
    if (isBroken_ || !ContactTagged(other, carTag)) return;
    // The officer on foot does not knock posts over, whatever his collider is tagged.
    engine::GameObject* owner = ContactObject(other);
    if (other->GetComponent<Player>() || (owner && owner->GetComponent<Player>())) return;
    // Set before the break so that further contacts, such as a second collider of the same car,
    // are ignored until the reset.
    isBroken_ = true;
    Break();
}

void LampPostBreaker::Break() {
    if (rb_) {
        // A kinematic body ignores forces, so this has to come before the push.
        rb_->set_isKinematic(false);
        // The direction is fixed and does not depend on which side the car came from.
        rb_->AddForce(engine::Vector3::back() * breakForce);
    }
    if (box_) box_->isTrigger = false;
    if (!breakParticlesPrefab.empty()) {
        if (auto prefab = engine::Resources::Load(breakParticlesPrefab)) {
            engine::GameObject* fx =
                engine::Instantiate(prefab, transform()->position() + engine::Vector3(0, kEffectHeight, 0),
                                    engine::Quaternion::identity());
            if (fx) engine::Destroy(fx, kEffectLifetime);
        }
    }
    if (!breakSound.name.empty() && audioSource_) {
        audioSource_->PlayOneShot(breakSound);
        audioSource_->volume = kVolumeAfterBreak;
    }
    if (shouldReset)
        Invoke("ResetLampPost", resetDelay, [this] { ResetLampPost(); });
    else
        engine::Destroy(gameObject(), kGoneAfter);
}

void LampPostBreaker::ResetLampPost() {
    if (rb_) {
        // Speeds are cleared and the body made kinematic before the pose is restored, so no
        // leftover motion carries the post away again.
        rb_->set_velocity(engine::Vector3::zero());
        rb_->set_angularVelocity(engine::Vector3::zero());
        rb_->set_isKinematic(true);
    }
    transform()->SetPositionAndRotation(originalPosition_, originalRotation_);
    if (box_) box_->isTrigger = true;
    isBroken_ = false;
}

}  // namespace game

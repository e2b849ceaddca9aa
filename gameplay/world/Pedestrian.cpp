#include "gameplay/world/Pedestrian.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/models/Animator.h"
#include "gameplay/world/HeadingTurn.h"
#include "gameplay/world/PedestrianSystemManager.h"
#include "gameplay/world/Waypoint.h"
#include "physics/Collider.h"

namespace game::PedestrianSystem {

void Pedestrian::Reflect(engine::TypeBuilder<Pedestrian>& t) {
    t.Field("movementType", &Pedestrian::movementType)
        .Field("target", &Pedestrian::target)
        .Field("walkSpeed", &Pedestrian::walkSpeed)
        .Field("runSpeed", &Pedestrian::runSpeed)
        .Field("rotationSpeed", &Pedestrian::rotationSpeed)
        .Field("isDestroyed", &Pedestrian::isDestroyed)
        .Field("stop", &Pedestrian::stop);
}
ENGINE_REGISTER_COMPONENT(Pedestrian);

void Pedestrian::Awake() { _Animator.reset(GetComponent<engine::Animator>()); }

void Pedestrian::Start() {
    if (_Animator) _Animator->SetInteger("MoveState", movementType == MovementType::RUN ? 2 : 1);
}

void Pedestrian::Update() {
    if (stop) return;
    const float dt = engine::Time::deltaTime;
    const float speed = movementType == MovementType::RUN ? runSpeed : walkSpeed;
    engine::Transform* self = transform();
    self->set_position(self->position() + self->forward() * (dt * speed));
    if (target) TurnToward(self, target->position(), rotationSpeed * dt);
}

void Pedestrian::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (other->CompareTag("Waypoint")) {
        if (!target || other->gameObject() != target->gameObject()) return;
        auto* waypoint = other->GetComponent<Waypoint>();
        target.reset(waypoint ? waypoint->GetNextWaypoint() : nullptr);
    } else if (other->CompareTag("Pedestrian")) {
        auto* ahead = other->GetComponent<Pedestrian>();
        if (ahead && ahead->stop) StopMovement();
    }
}

void Pedestrian::OnTriggerExit(engine::Collider* other) {
    if (other && other->CompareTag("Pedestrian")) StartMovement();
}

void Pedestrian::StopMovement() {
    stop = true;
    if (_Animator) _Animator->SetInteger("MoveState", 0);
}

void Pedestrian::StartMovement() {
    stop = false;
    if (_Animator) _Animator->SetInteger("MoveState", 1);
}

void Pedestrian::CountedBy(PedestrianSystemManager* system) { countedBy_.reset(system); }

void Pedestrian::DestroyPedestrian(PedestrianSystemManager*) {
    if (isDestroyed) return;
    isDestroyed = true;
    if (PedestrianSystemManager* system = countedBy_.get()) system->curPedestiansSpawned -= 1;
    countedBy_.reset();
    engine::Destroy(gameObject());
}

}  // namespace game::PedestrianSystem

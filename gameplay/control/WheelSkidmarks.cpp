#include "gameplay/control/WheelSkidmarks.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "gameplay/control/Skidmarks.h"
#include "physics/Rigidbody.h"
#include "physics/WheelCollider.h"

namespace game {

void WheelSkidmarks::Reflect(engine::TypeBuilder<WheelSkidmarks>& t) {
    t.Field("startSlipValue", &WheelSkidmarks::startSlipValue)
        .Field("lastSkidmark", &WheelSkidmarks::lastSkidmark);
}
ENGINE_REGISTER_COMPONENT(WheelSkidmarks);

void WheelSkidmarks::Start() {
    skidCaller.reset(transform()->root()->gameObject());
    wheel_col.reset(GetComponent<engine::WheelCollider>());
    skidmarks.reset(engine::FindObjectOfType<Skidmarks>());
    if (!skidmarks) engine::Debug::Log("No skidmarks object found. Skidmarks will not be drawn");
}

// A wheel that was off the ground starts a new trail where it lands.
void WheelSkidmarks::OnDisable() { lastSkidmark = -1; }

void WheelSkidmarks::FixedUpdate() {
    engine::WheelCollider* wheel = wheel_col.get();
    Skidmarks* marks = skidmarks.get();
    if (!wheel || !marks) {
        lastSkidmark = -1;
        return;
    }
    engine::WheelHit hit;
    if (!wheel->GetGroundHit(hit)) hit = engine::WheelHit{};
    const float slip = engine::Mathf::Abs(hit.sidewaysSlip);
    if (slip <= startSlipValue) {
        lastSkidmark = -1;
        return;
    }
    // The mark leads the contact by two steps of the wheel's own body, so it sits under the moving tyre.
    const engine::Rigidbody* body = wheel->attachedRigidbody();
    const engine::Vector3 velocity = body ? body->velocity() : engine::Vector3::zero();
    lastSkidmark = marks->AddSkidMark(hit.point + velocity * (2.0f * engine::Time::fixedDeltaTime),
                                      hit.normal, slip * 0.5f, lastSkidmark);
}

}  // namespace game

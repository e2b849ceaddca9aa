#include "gameplay/control/BikeCamera.h"

#include "engine/math/Quaternion.h"
#include "gameplay/control/BikeControl.h"

namespace game {

using engine::Vector3;

void BikeCamera::Reflect(engine::TypeBuilder<BikeCamera>& t) {
    t.Field("target", &BikeCamera::target)
        .Field("BikerMan", &BikeCamera::BikerMan)
        .Field("m_LeaveBikeBtn", &BikeCamera::m_LeaveBikeBtn)
        .Field("distance", &BikeCamera::distance)
        .Field("height", &BikeCamera::height);
}
ENGINE_REGISTER_COMPONENT(BikeCamera);

void BikeCamera::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    if (m_LeaveBikeBtn) {
        auto* bike = t->GetComponent<BikeControl>();
        m_LeaveBikeBtn->SetActive(!bike || bike->speed <= 1.0f);
    }
    Vector3 back = t->forward();
    back.y = 0.0f;
    back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
    const Vector3 pos = t->position() - back * distance + Vector3(0.0f, height, 0.0f);
    const Vector3 look = BikerMan ? BikerMan->position() : t->position();
    const Vector3 dir = look - pos;
    transform()->SetPositionAndRotation(
        pos, dir.sqrMagnitude() > 1e-6f ? engine::Quaternion::LookRotation(dir) : engine::Quaternion::identity());
}

}  // namespace game

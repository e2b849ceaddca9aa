#pragma once
// How walkers on the street turn: toward a point, about the vertical axis only, by normalised linear
// interpolation with `factor` (clamped to 0..1).
#include "engine/core/Transform.h"

namespace game {

inline void TurnToward(engine::Transform* self, engine::Vector3 point, float factor) {
    engine::Quaternion look = engine::Quaternion::LookRotation(point - self->position(), self->up());
    look.x = 0.0f;
    look.z = 0.0f;
    self->set_rotation(engine::Quaternion::Lerp(self->rotation(), look, factor));
}

}  // namespace game

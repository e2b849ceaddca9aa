#include "gameplay/world/moveObstacle.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void moveObstacle::Reflect(engine::TypeBuilder<moveObstacle>& t) { t.Field("speed", &moveObstacle::speed); }
ENGINE_REGISTER_COMPONENT(moveObstacle);

void moveObstacle::Update() { transform()->Rotate(engine::Vector3(0, speed * engine::Time::deltaTime, 0)); }

}  // namespace game

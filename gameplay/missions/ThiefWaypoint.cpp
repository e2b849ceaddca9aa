/*
 * Registers the waypoint component and its one content field, the link onward.
 */
#include "gameplay/missions/ThiefWaypoint.h"

namespace game {

void ThiefWaypoint::Reflect(engine::TypeBuilder<ThiefWaypoint>& t) {
    t.Field("nextWaypoint", &ThiefWaypoint::nextWaypoint);
}
ENGINE_REGISTER_COMPONENT(ThiefWaypoint);

}  // namespace game

#pragma once
// The pathfinding package's path requester: the agent on its object gets new paths only while it is
// enabled (an agent without an enabled requester keeps following the path it has).
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector.h"

namespace platform {

class PathRequester : public engine::Component {
    ENGINE_COMPONENT(PathRequester)
public:
    // Asks the active set-up for a path; false (corners empty) while disabled, without a set-up or
    // when no path exists.
    bool StartPath(engine::Vector3 from, engine::Vector3 to, std::vector<engine::Vector3>& corners);
    int pathsRequested() const { return pathsRequested_; }

private:
    int pathsRequested_ = 0;
};

}  // namespace platform

#pragma once
// The pathfinding package's path-following agent: moves its object along the path to its destination at
// up to maxSpeed (game time, every frame), asking its PathRequester for a new path when the destination
// changes and every repathRate seconds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector.h"

namespace platform {

class PathFollower : public engine::Component {
    ENGINE_COMPONENT(PathFollower)
public:
    float maxSpeed = 2.0f;
    float endReachedDistance = 0.2f;
    float repathRate = 0.5f;
    float rotationSpeed = 360.0f;  // degrees per second when enableRotation
    bool canMove = true;
    bool enableRotation = false;

    engine::Vector3 destination() const { return destination_; }
    void set_destination(engine::Vector3 d);
    engine::Vector3 velocity() const { return velocity_; }
    bool hasPath() const { return !corners_.empty(); }
    bool reachedEndOfPath() const { return reached_; }
    float remainingDistance() const;
    const std::vector<engine::Vector3>& path() const { return corners_; }
    // Requests a path now (if the requester allows).
    void SearchPath();
    // Moves there at once and drops the path.
    void Teleport(engine::Vector3 position);

    void Update() override;
    void OnDisable() override;

private:
    engine::Vector3 destination_ = engine::Vector3::positiveInfinity();
    bool destinationChanged_ = false;
    std::vector<engine::Vector3> corners_;
    size_t next_ = 0;
    float repathTimer_ = 0.0f;
    engine::Vector3 velocity_;
    bool reached_ = false;
};

}  // namespace platform

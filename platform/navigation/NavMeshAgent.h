#pragma once
// A character that walks the scene's navigation mesh. Each Update (game time) it steps along its path and
// writes the position (plus baseOffset) and, turning at angularSpeed, the yaw to its Transform. Moving the
// Transform by code re-places the agent at the nearest mesh point, as a teleport.
// SetDestination plans at once: pathPending() is false after it returns, so remainingDistance() is
// meaningful in the same frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector.h"
#include "navigation/NavMeshAreas.h"
#include "navigation/NavMeshPath.h"

namespace engine {

class NavAgentMotor;

class NavMeshAgent final : public Component {
    ENGINE_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the Transform stands this far above the mesh point
    bool autoBraking = true;
    int areaMask = NavMeshAreas::AllAreas;
    bool updatePosition = true;
    bool updateRotation = true;

    // False (and logged) unless the agent is active, enabled and on the mesh, or no mesh point is near
    // target.
    bool SetDestination(Vector3 target);
    Vector3 destination() const;
    // Plans from the agent's position without following the path. False for an agent off the mesh or when
    // no path exists; a partial path counts as found (see path.status).
    bool CalculatePath(Vector3 target, NavMeshPath& path);
    // Follows a path planned beforehand (from CalculatePath). False for an invalid path or an agent off the
    // mesh.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Puts the agent at the mesh point nearest position, dropping its path and velocity.
    bool Warp(Vector3 position);

    bool isStopped() const;
    void set_isStopped(bool stopped);

    bool isOnNavMesh() const;
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Along the remaining corners; 0 without a path.
    float remainingDistance() const;
    // The corners still ahead, the agent's position first.
    NavMeshPath path() const;
    Vector3 steeringTarget() const;
    Vector3 nextPosition() const;

    // Displacement per second over the last step.
    Vector3 velocity() const;
    // Used instead of steering for the next step; steering then goes on from it.
    void set_velocity(Vector3 v);
    Vector3 desiredVelocity() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Follows a rebuilt mesh and a Transform moved by code; copies the tuning fields to the motor.
    void Sync() const;
    void Place() const;
    bool CheckActive(const char* operation) const;
    void WriteTransform();

    std::unique_ptr<NavAgentMotor> motor_;
    mutable int meshVersion_ = -1;
    mutable bool placed_ = false;
    mutable Vector3 written_{0.0f, 0.0f, 0.0f};  // where the agent last put its Transform
    mutable bool haveWritten_ = false;
};

}  // namespace engine

#pragma once
// Movement of one navigation agent over a NavMeshData, without scene objects: the state and per-step update
// behind our NavMeshAgent. A scene component copies position()/rotationYDegrees() to its
// transform. Deterministic: the same calls give the same positions.
#include <vector>

#include "engine/math/Vector.h"
#include "navigation/NavMeshAreas.h"
#include "navigation/NavMeshPath.h"

namespace engine {

class NavMeshData;

class NavAgentMotor {
public:
    // Starts at position snapped onto the mesh; off the mesh (or without one) the agent stays put and
    // isOnNavMesh() is false until a successful Warp.
    explicit NavAgentMotor(const NavMeshData* mesh = nullptr, Vector3 position = Vector3(0.0f, 0.0f, 0.0f));

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second, for the facing only: movement does not wait for it
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;  // slow down so as to stop at the destination rather than overshoot
    bool isStopped = false;   // brakes at `acceleration`; the path is kept for when it is cleared
    int areaMask = NavMeshAreas::AllAreas;

    // The path is computed at the next Step (pathPending until then). False, changing nothing, when the
    // agent is not on the mesh or nothing of the mesh is within its query extents around target.
    bool SetDestination(Vector3 target);
    void ResetPath();
    // Plans a pending path now instead of at the next Step. False when there is none to plan or no path
    // was found (the path is then invalid, as after a failed Step).
    bool ComputePathNow();
    // Follows a path planned elsewhere (its last corner becomes the destination). False, changing nothing,
    // for an invalid or empty path or an agent off the mesh.
    bool SetPath(const NavMeshPath& path);
    // Moves onto the mesh point nearest position (within the query extents), dropping the path and the
    // velocity. False, changing nothing, when there is none.
    bool Warp(Vector3 position);
    void Step(float dt);

    const NavMeshData* navMesh() const { return mesh_; }
    // Re-snaps the current position onto the new mesh and drops the path.
    void SetNavMesh(const NavMeshData* mesh);

    Vector3 position() const { return position_; }
    Vector3 destination() const { return destination_; }
    // Actual displacement per second over the last step.
    Vector3 velocity() const { return velocity_; }
    // Used instead of steering for the next step only (its y is ignored); steering then continues from it.
    void SetVelocity(Vector3 v);
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    float rotationYDegrees() const { return rotationY_; }
    void SetRotationYDegrees(float degrees) { rotationY_ = degrees; }

    bool isOnNavMesh() const { return onMesh_; }
    bool pathPending() const { return pathPending_; }
    // Kept after arrival (remainingDistance() <= stoppingDistance, velocity zero) until ResetPath.
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Along the remaining corners; Infinity while pending, 0 without a path.
    float remainingDistance() const;
    // Corners of the current path as computed (first = where the agent was then).
    const std::vector<Vector3>& corners() const { return corners_; }
    // The agent's position followed by the corners still ahead.
    std::vector<Vector3> RemainingCorners() const;
    // The corner the agent heads for (the position itself without a path).
    Vector3 steeringTarget() const;

private:
    void ComputePath();
    void AdvanceCorners(float reach);
    bool Arrived() const;
    void Turn(float dt);

    const NavMeshData* mesh_ = nullptr;
    Vector3 position_{0.0f, 0.0f, 0.0f};
    Vector3 destination_{0.0f, 0.0f, 0.0f};
    Vector3 velocity_{0.0f, 0.0f, 0.0f};
    Vector3 desiredVelocity_{0.0f, 0.0f, 0.0f};
    bool velocityOverride_ = false;
    float rotationY_ = 0.0f;
    bool onMesh_ = false;
    bool pathPending_ = false;
    bool hasPath_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners_;
    size_t nextCorner_ = 0;
};

}  // namespace engine

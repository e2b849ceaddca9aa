/*
 * Asks for a navigation graph update around the car when E is pressed, and afterwards sends the
 * player to the car's side. The work is split in two: StartGraphUpdate makes the request, and the
 * player gets a destination only when the event brings the matching answer. isUpdating allows one
 * request at a time.
 */
#include "gameplay/control/EnterCarPathUpdate.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Geometry.h"
#include "engine/ui/Input.h"
#include "packages/PathFollower.h"
#include "packages/PathfindingSet.h"

namespace game {

using engine::Debug;
using platform::PathfindingSet;

void EnterCarPathUpdate::Reflect(engine::TypeBuilder<EnterCarPathUpdate>& t) {
    t.Field("car", &EnterCarPathUpdate::car).Field("player", &EnterCarPathUpdate::player);
}
ENGINE_REGISTER_COMPONENT(EnterCarPathUpdate);

void EnterCarPathUpdate::Start() {
    if (PathfindingSet* setup = PathfindingSet::active()) {
        graphOwner_.reset(setup);
        navGraph = setup->navGraph();
    }
}

void EnterCarPathUpdate::Update() {
    if (engine::Input::GetKeyDown("e")) StartGraphUpdate();
}

// The event belongs to the class and can outlive this component, so a subscription left behind
// would call into a destroyed object.
void EnterCarPathUpdate::OnDestroy() {
    PathfindingSet::OnGraphsUpdated.Remove(this, &EnterCarPathUpdate::OnGraphUpdated);
}

void EnterCarPathUpdate::StartGraphUpdate() {
    if (isUpdating) return;
    PathfindingSet* setup = PathfindingSet::active();
    // navGraph was taken from this set-up in Start. Once the set-up is gone the pointer must not
    // be used, so it is cleared and the check below refuses the request.
    if (!graphOwner_) navGraph = nullptr;
    if (!car || !setup || !navGraph) {
        Debug::LogError("[EnterCarPathUpdate] A car and a pathfinding set-up are needed for a graph update.");
        return;
    }
    isUpdating = true;
    navGraph->forcedBoundsCenter = car->position();
    // Subscribed before asking, so an answer given at once is not missed.
    PathfindingSet::OnGraphsUpdated.Add(this, &EnterCarPathUpdate::OnGraphUpdated);
    requestedFrom_.reset(setup);
    requestId_ =
        setup->UpdateGraphs(engine::Bounds(car->position(), engine::Vector3{50.0f, 10.0f, 50.0f})).id;
}

void EnterCarPathUpdate::OnGraphUpdated(PathfindingSet* setup) {
    // Other components' updates of the same set-up are not ours to answer.
    const platform::GraphUpdateRequest* answered = setup ? setup->answering() : nullptr;
    // Until the matching answer arrives, isUpdating stays true and further presses are ignored.
    if (setup != requestedFrom_.get() || !answered || answered->id != requestId_) return;
    isUpdating = false;
    PathfindingSet::OnGraphsUpdated.Remove(this, &EnterCarPathUpdate::OnGraphUpdated);
    requestedFrom_.reset();
    MovePlayerToCar();
}

// Both references are checked again because either object may have gone since the request.
void EnterCarPathUpdate::MovePlayerToCar() {
    if (!player || !car) return;
    // The goal is two units to the car's left: at (10, 0, 5) with right (1, 0, 0) it is (8, 0, 5).
    // The position is read now, so a car that has moved since the request is still found.
    if (auto* follower = player->gameObject()->GetComponent<platform::PathFollower>())
        follower->set_destination(car->position() - 2.0f * car->right());
}

}  // namespace game

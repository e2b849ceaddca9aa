/*
 * Exercises graph updates, path calculation and walking in booted scenes. An update is queued by
 * the asking call and answered on a later frame, through a callback of its own, a static event, or
 * both. Paths come back as lists of corners: a straight run clipped to the graph's bounds, or a
 * way round obstacles when the scene has a walking mesh. The walker tests join a requester, a
 * follower and a destination on one object and check where it ends up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "navigation/NavMeshSurfaceSource.h"
#include "packages/DestinationTarget.h"
#include "packages/PathFollower.h"
#include "packages/PathRequester.h"
#include "packages/PathfindingSet.h"

namespace platform {
namespace {

using namespace engine;

// Subscribes as a game component would: by object and method.
struct UpdateListener {
    Engine* engine = nullptr;
    PathfindingSet* expected = nullptr;
    std::vector<int> answered;
    std::vector<long long> frames;
    void OnGraphUpdated(PathfindingSet* s) {
        EXPECT_EQ(s, expected);
        // The event passes only the set, so answering() is how a listener learns which request
        // this call is for. It is null again once the answers are out.
        ASSERT_NE(s->answering(), nullptr);
        answered.push_back(s->answering()->id);
        frames.push_back(engine->frameCount());
    }
};

// Boots a scene holding nothing but a PathfindingSet. The scene's loader fills in `set` during
// Boot, so a derived fixture has to run this SetUp before it uses the set or creates objects.
class Pathfinding : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetBuildList(
            {{"World", [this](Scene&, std::string*) {
                  set = GameObject::Create("Pathfinding")->AddComponent<PathfindingSet>();
                  return true;
              }}});
        ASSERT_TRUE(engine.Boot(0));
    }
    Engine engine;
    PathfindingSet* set = nullptr;
};

TEST_F(Pathfinding, TheLatestSetUpIsActiveUntilDestroyed) {
    EXPECT_EQ(PathfindingSet::active(), set);
    // A frame is stepped after Destroy, and by its end the destroyed set must no longer be the
    // active one.
    Destroy(set->gameObject());
    engine.StepFrame();
    EXPECT_EQ(PathfindingSet::active(), nullptr);
}

TEST_F(Pathfinding, AGraphUpdateIsAnsweredOnALaterFrameWithItsOwnRequest) {
    UpdateListener listener;
    listener.engine = &engine;
    listener.expected = set;
    PathfindingSet::OnGraphsUpdated.Add(&listener, &UpdateListener::OnGraphUpdated);
    auto& answered = listener.answered;
    const long long asked = engine.frameCount();
    // Both requests are made before any frame runs, so they wait together; they get different ids
    // and are answered in the order they were asked.
    GraphUpdateRequest a = set->UpdateGraphs(Bounds(Vector3(10, 0, 10), Vector3(50, 10, 50)));
    GraphUpdateRequest b = set->UpdateGraphs(Bounds(Vector3(-5, 0, 0), Vector3(2, 2, 2)));
    EXPECT_NE(a.id, b.id);
    EXPECT_TRUE(set->isUpdating());
    EXPECT_TRUE(answered.empty());  // never inside the asking call

    engine.StepFrame();
    ASSERT_EQ(answered, (std::vector<int>{a.id, b.id}));
    for (long long f : listener.frames) EXPECT_GT(f, asked);
    EXPECT_FALSE(set->isUpdating());
    EXPECT_EQ(set->answering(), nullptr);
    // Each request counts as an update of its own, with no merging of the two, and the bounds kept
    // are those of the last one answered.
    EXPECT_EQ(set->navGraph()->updateCount, 2);
    EXPECT_EQ(set->navGraph()->lastUpdatedBounds.center, b.bounds.center);

    engine.RunFrames(3);
    EXPECT_EQ(answered.size(), 2u);  // once per update
    // The listener lives on this test's stack while the event is static, so a subscription left
    // behind would call into a dead object in a later test. Removal needs the same object and
    // method as Add.
    PathfindingSet::OnGraphsUpdated.Remove(&listener, &UpdateListener::OnGraphUpdated);
    EXPECT_TRUE(PathfindingSet::OnGraphsUpdated.empty());
}

TEST_F(Pathfinding, TheCallbackOfARequestGetsThatRequest) {
    std::vector<GraphUpdateRequest> done;
    // The request handed back at once and the one passed to the callback must agree, so a caller
    // can match them by id.
    GraphUpdateRequest r = set->UpdateGraphs(Bounds(Vector3(1, 2, 3), Vector3(50, 10, 50)),
                                             [&](const GraphUpdateRequest& q) { done.push_back(q); });
    engine.StepFrame();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, r.id);
    EXPECT_EQ(done[0].bounds.center, Vector3(1, 2, 3));
    EXPECT_EQ(done[0].bounds.size(), Vector3(50, 10, 50));
}

// A handler that asks again (a fresh update after each answer) gets that answer on a later frame still.
TEST_F(Pathfinding, ARequestMadeWhileAnsweringWaitsForTheNextFrame) {
    int calls = 0;
    long long firstFrame = 0, secondFrame = 0;
    // The inner request is made while the outer one is being answered. If it joined the same pass,
    // `calls` would already be 2 after one frame, and a handler that asks again each time would
    // never let the frame end.
    set->UpdateGraphs(Bounds(), [&](const GraphUpdateRequest&) {
        ++calls;
        firstFrame = engine.frameCount();
        set->UpdateGraphs(Bounds(), [&](const GraphUpdateRequest&) {
            ++calls;
            secondFrame = engine.frameCount();
        });
    });
    engine.StepFrame();
    EXPECT_EQ(calls, 1);
    engine.StepFrame();
    EXPECT_EQ(calls, 2);
    EXPECT_GT(secondFrame, firstFrame);
}

TEST_F(Pathfinding, PathsStayInsideTheGraphAndNeedAStartOnIt) {
    set->navGraph()->forcedBoundsCenter = Vector3(0, 0, 0);
    set->navGraph()->forcedBoundsSize = Vector3(20, 10, 20);
    std::vector<Vector3> corners;
    // Bounds of size 20 around the origin reach from -10 to 10 in x and z. The goal's x of 50 is
    // pulled back to 10 while its z of 5 is already inside, hence the last corner (10, 0, 5).
    ASSERT_TRUE(set->CalculatePath(Vector3(0, 0, 0), Vector3(50, 0, 5), corners));
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners.back(), Vector3(10, 0, 5));
    // Moving the graph's centre (as the car-entry aid does) moves what is reachable.
    EXPECT_FALSE(set->CalculatePath(Vector3(30, 0, 0), Vector3(31, 0, 0), corners));
    // A failed call also empties the vector, which still held the two corners of the path before.
    EXPECT_TRUE(corners.empty());
    // The size is still 20, so x now runs from 20 to 40 and both 30 and 31 lie inside.
    set->navGraph()->forcedBoundsCenter = Vector3(30, 0, 0);
    EXPECT_TRUE(set->CalculatePath(Vector3(30, 0, 0), Vector3(31, 0, 0), corners));
}

// With a walking mesh in the scene, paths go round what blocks the straight run.
TEST(PathfindingOnMesh, PathsGoAroundABuilding) {
    Engine engine;
    PathfindingSet* set = nullptr;
    SceneManager::SetBuildList({{"World", [&](Scene&, std::string*) {
                                     auto* ground =
                                         GameObject::Create("Ground")->AddComponent<NavMeshSurfaceSource>();
                                     ground->size = Vector3(40, 0.2f, 40);
                                     auto* building = GameObject::Create("Building");
                                     // Half its height of 5, so the block's base is at height 0.
                                     building->transform()->set_position(Vector3(0, 2.5f, 0));
                                     auto* block = building->AddComponent<NavMeshSurfaceSource>();
                                     // An unwalkable source is an obstacle in the mesh and not a
                                     // floor.
                                     block->walkable = false;
                                     block->size = Vector3(8, 5, 8);
                                     set = GameObject::Create("Pathfinding")->AddComponent<PathfindingSet>();
                                     return true;
                                 }}});
    ASSERT_TRUE(engine.Boot(0));
    std::vector<Vector3> corners;
    ASSERT_TRUE(set->CalculatePath(Vector3(0, 0, -12), Vector3(0, 0, 12), corners));
    ASSERT_GT(corners.size(), 2u);
    // The building covers -4 to 4 in x and z. A corner is inside only when both coordinates are,
    // and 3.9 leaves a tolerance of 0.1 for corners that touch the walls.
    for (const Vector3& c : corners) EXPECT_FALSE(std::fabs(c.x) < 3.9f && std::fabs(c.z) < 3.9f) << c;

    // The same two points without the mesh give a straight run through the building, which shows
    // that the detour came from the mesh.
    set->useNavigationMesh = false;
    ASSERT_TRUE(set->CalculatePath(Vector3(0, 0, -12), Vector3(0, 0, 12), corners));
    EXPECT_EQ(corners.size(), 2u);
}

// Adds a walker at the origin to the booted scene. The door at (6, 0, 8) is 10 units away, about 5
// seconds at the speed of 2 set here.
class PathWalker : public Pathfinding {
protected:
    void SetUp() override {
        Pathfinding::SetUp();
        walker = GameObject::Create("Walker");
        requester = walker->AddComponent<PathRequester>();
        follower = walker->AddComponent<PathFollower>();
        follower->maxSpeed = 2.0f;
        target = GameObject::Create("Door")->transform();
        target->set_position(Vector3(6, 0, 8));
        walker->AddComponent<DestinationTarget>()->target.reset(target);
    }
    GameObject* walker = nullptr;
    PathRequester* requester = nullptr;
    PathFollower* follower = nullptr;
    Transform* target = nullptr;
};

TEST_F(PathWalker, WalksToTheTargetAtItsSpeed) {
    engine.RunFrames(5);
    ASSERT_TRUE(follower->hasPath());
    EXPECT_EQ(follower->destination(), target->position());
    EXPECT_NEAR(follower->velocity().magnitude(), 2.0f, 1e-3f);
    // The heading is (6, 0, 8) / 10 = (0.6, 0, 0.8); the dot product checks the direction apart
    // from the speed.
    EXPECT_GT(Vector3::Dot(follower->velocity().normalized(), Vector3(0.6f, 0, 0.8f)), 0.999f);
    // The limit is 10 seconds of frames, twice what the walk should take.
    ASSERT_TRUE(engine.RunUntil([&] { return follower->reachedEndOfPath(); }, 60 * 10));
    // The end counts as reached a little before the target, so only closeness is checked here; the
    // exact position is checked once the walker stands still.
    EXPECT_LT(Vector3::Distance(walker->transform()->position(), target->position()), 0.25f);
    engine.RunSeconds(0.5f);  // the last stretch, then standing
    EXPECT_EQ(follower->velocity(), Vector3::zero());
    EXPECT_EQ(walker->transform()->position(), target->position());
}

TEST_F(PathWalker, FollowsATargetThatMoves) {
    engine.RunSeconds(1.0f);
    // After one second the walker is near (1.2, 0, 1.6), so a target at x = -6 forces its x
    // velocity to change sign.
    target->set_position(Vector3(-6, 0, 0));
    engine.RunSeconds(1.0f);  // a new destination asks for a new path at once
    EXPECT_EQ(follower->destination(), Vector3(-6, 0, 0));
    EXPECT_LT(follower->velocity().x, 0.0f);
}

TEST_F(PathWalker, WithoutAnEnabledRequesterNoPathIsFound) {
    // The follower does not find paths itself: with the requester disabled it has a destination
    // but no path, and stays where it is.
    requester->set_enabled(false);
    engine.RunSeconds(1.0f);
    EXPECT_FALSE(follower->hasPath());
    EXPECT_EQ(walker->transform()->position(), Vector3::zero());
    EXPECT_EQ(requester->pathsRequested(), 0);
    // Enabling it again is enough; the destination need not be set a second time.
    requester->set_enabled(true);
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(follower->hasPath());
    EXPECT_GT(walker->transform()->position().magnitude(), 1.0f);
}

TEST_F(PathWalker, CannotMoveHoldsItInPlace) {
    // The requester stays enabled, so it is this flag alone that holds the walker, and the
    // reported velocity has to be zero as well.
    follower->canMove = false;
    engine.RunSeconds(1.0f);
    EXPECT_EQ(walker->transform()->position(), Vector3::zero());
    EXPECT_EQ(follower->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace platform

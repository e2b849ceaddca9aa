// The navigation a scene gets from its content: the mesh baked at load from NavMeshSurfaceSource objects,
// the NavMesh statics on it, and NavMeshAgent components walking it frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "NavTestScene.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "navigation/NavMesh.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshData.h"
#include "navigation/NavMeshSurfaceSource.h"
#include "navigation/NavigationSystem.h"

namespace engine {
namespace {

using navtest::InsideBuilding;
using navtest::kHalfBuilding;
using navtest::PlanarDistance;

const Vector3 kFront(0, 0, -10);
const Vector3 kBehind(0, 0, 10);  // the building stands between the two
// Has to match the stoppingDistance given to the Walker in the scene text below.
constexpr float kStop = 0.5f;
// One minute of simulated time at 60 frames per second, a cap that keeps a walker which never
// arrives from hanging the test.
constexpr int kMaxFrames = 60 * 60;

// The city scene in small: ground, a building, an unreachable island and a walker, as content writes them.
const char* kCityScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.1, 0],
   "components": [{"type": "NavMeshSurfaceSource", "walkable": true, "size": [40, 0.2, 40]}]},
  {"name": "Building", "position": [0, 2.5, 0],
   "components": [{"type": "NavMeshSurfaceSource", "walkable": false, "size": [8, 5, 8]}]},
  {"name": "Island", "position": [40, -0.1, 0],
   "components": [{"type": "NavMeshSurfaceSource", "size": [8, 0.2, 8]}]},
  {"name": "Switched off", "active": false, "position": [0, -0.1, 40],
   "components": [{"type": "NavMeshSurfaceSource", "size": [8, 0.2, 8]}]},
  {"name": "Walker", "position": [0, 0, -10],
   "components": [{"type": "NavMeshAgent", "speed": 3.5, "acceleration": 8, "stoppingDistance": 0.5}]}
]})";

// The text is parsed here and the lambda keeps its own copy of the document, so malformed JSON
// throws when the build list is made and not later, when the scene loads.
ScenePopulator FromJson(const char* text) {
    return [doc = nlohmann::json::parse(text)](Scene&, std::string* error) {
        return Content::BuildScene(doc, "scenes/test.json", error);
    };
}

// Boots an engine on the small city for each test. The ground box is centred at y = -0.1 and is
// 0.2 high, so its top is at y = 0, the height that the tests compare with.
class NavSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list must be set before Boot, which loads entry 0. Entry 1 has no content and serves
        // the test that changes scenes.
        SceneManager::SetBuildList(
            {{"City", FromJson(kCityScene)}, {"Empty", [](Scene&, std::string*) { return true; }}});
        // Capturing starts before Boot and ends in TearDown, which GoogleTest calls even when
        // SetUp fails. Tests can therefore search the log without starting a capture themselves.
        Debug::StartCapture();
        ASSERT_TRUE(engine.Boot(0));
        ASSERT_NE(NavMesh::current(), nullptr) << NavigationSystem::Of(engine).lastError();
        walker = GameObject::Find("Walker");
        ASSERT_NE(walker, nullptr);
        agent = walker->GetComponent<NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
    }
    void TearDown() override { Debug::StopCapture(); }

    // Needs the speed as well as the distance, because an agent can be within range while still
    // braking. An agent without a path reports a remaining distance of 0, so this is meaningful
    // only after a destination was accepted.
    bool Arrived() const {
        return agent->isOnNavMesh() && !agent->pathPending() &&
               agent->remainingDistance() <= agent->stoppingDistance && agent->velocity().magnitude() < 0.1f;
    }
    // Frames until arrival, checking every frame that the walker keeps out of the building; -1 if never.
    int WalkUntilArrived() {
        // Counting starts at 1, so the result is the number of frames stepped and any value above
        // 0 means success.
        for (int frame = 1; frame <= kMaxFrames; ++frame) {
            engine.StepFrame();
            const Vector3 p = walker->transform()->position();
            EXPECT_FALSE(InsideBuilding(p, 0.0f, 0.3f)) << "frame " << frame << " at " << p;
            if (Arrived()) return frame;
        }
        return -1;
    }

    Engine engine;
    // Both pointers are borrowed from the loaded scene, so they must not be used after another
    // scene has replaced it.
    GameObject* walker = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavSceneTest, AgentWalksAroundTheBuildingAndStopsWithinStoppingDistance) {
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(kBehind));
    // The path is planned inside SetDestination, so its length and status can be read at once,
    // without stepping a frame.
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // Around the corner of the building: longer than the straight 20 units.
    const float planned = agent->remainingDistance();
    // Rounding the building at about half a unit from its corners gives roughly 7.1 + 9 + 7.1 =
    // 23.2 units, well inside these bounds.
    EXPECT_GT(planned, 20.5f);
    EXPECT_LT(planned, 30.0f);

    const int frames = WalkUntilArrived();
    ASSERT_GT(frames, 0) << "never arrived; at " << walker->transform()->position();
    const Vector3 end = walker->transform()->position();
    EXPECT_LE(PlanarDistance(end, kBehind), kStop + 0.01f);
    EXPECT_NEAR(end.y, 0.0f, 0.25f);
    // Not faster than its speed allows.
    EXPECT_GE(static_cast<float>(frames) * engine.frameTime(), planned / agent->speed);
    EXPECT_TRUE(agent->nextPosition().Equals(end));
}

// The car-entry walker sets its destination every frame and tests arrival in the same frame: planning must
// not leave the path pending, or it would never arrive.
class FollowEveryFrame final : public Component {
public:
    NavMeshAgent* agent = nullptr;
    Vector3 target;
    // Stays -1 until arrival. The first arrival is kept, and from then on Update does nothing.
    int arrivedFrame = -1;
    // Setting the destination and testing for arrival happen in the same call on purpose. If
    // SetDestination left the path pending, or if renewing it reset the agent's motion, the
    // condition would never hold.
    void Update() override {
        if (arrivedFrame >= 0 || !agent->isOnNavMesh()) return;
        agent->SetDestination(target);
        if (!agent->pathPending() && agent->remainingDistance() <= 1.0f &&
            agent->velocity().magnitude() < 0.1f)
            arrivedFrame = Time::frameCount;
    }
};

TEST_F(NavSceneTest, DestinationRenewedEveryFrameStillArrives) {
    auto* follower = walker->AddComponent<FollowEveryFrame>();
    // Update dereferences agent, so it has to be filled in before the first frame is stepped.
    follower->agent = agent;
    follower->target = kBehind;
    for (int i = 0; i < kMaxFrames && follower->arrivedFrame < 0; ++i) engine.StepFrame();
    ASSERT_GE(follower->arrivedFrame, 0) << "at " << walker->transform()->position();
    EXPECT_LE(PlanarDistance(walker->transform()->position(), kBehind), 1.0f + 0.01f);
}

TEST_F(NavSceneTest, StoppedAgentBrakesAndKeepsItsPathUntilResumed) {
    ASSERT_TRUE(agent->SetDestination(kBehind));
    engine.RunFrames(60);
    agent->set_isStopped(true);
    engine.RunFrames(60);  // a second: braking at 8 from 3.5 takes under half of it
    // Compared with exactly zero: braking has to end in a full stop and must not leave a small
    // remaining speed.
    EXPECT_EQ(agent->velocity().magnitude(), 0.0f);
    const Vector3 held = walker->transform()->position();
    engine.RunFrames(30);
    EXPECT_TRUE(walker->transform()->position().Equals(held));
    EXPECT_TRUE(agent->hasPath());
    agent->set_isStopped(false);
    // No new destination is given here, so arriving proves that the path survived the stop.
    EXPECT_GT(WalkUntilArrived(), 0);
}

TEST_F(NavSceneTest, TransformStandsBaseOffsetAboveTheMeshAndFacesTheWalk) {
    // The offset raises the transform but not the mesh position, so y should read about 1 while
    // the ground is at 0. The next position includes the offset too.
    agent->baseOffset = 1.0f;
    ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, -10)));  // straight along +x
    // After one second the agent has covered about 2.7 of its 10 units: 0.44 s of speeding up,
    // then cruising. It is not braking yet, which the check for full speed at the end relies on.
    engine.RunFrames(60);
    const Vector3 p = walker->transform()->position();
    EXPECT_NEAR(p.y, 1.0f, 0.25f);
    EXPECT_TRUE(agent->nextPosition().Equals(p));
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 90.0f, 1.0f);  // +x is a quarter turn from +z
    EXPECT_NEAR(agent->velocity().x, agent->speed, 0.01f);
}

TEST_F(NavSceneTest, SetVelocityPushesTheAgentForOneFrame) {
    const Vector3 start = walker->transform()->position();
    // The agent needs to be on the mesh before the push, so that the next step measures the push
    // alone.
    engine.StepFrame();  // lands on the mesh
    const Vector3 onMesh = walker->transform()->position();
    EXPECT_LE(PlanarDistance(start, onMesh), 0.01f);
    agent->set_velocity(Vector3(0, 0, -3));
    engine.StepFrame();
    // The whole velocity is applied in the first frame: at 60 frames per second 3 / 60 = 0.05
    // units. Braking shows only in later frames, at 8 per second squared for under 0.4 s.
    EXPECT_NEAR(walker->transform()->position().z, onMesh.z - 3.0f * engine.frameTime(), 1e-3f);
    EXPECT_NEAR(agent->velocity().z, -3.0f, 1e-2f);
    engine.RunFrames(60);  // no path: it brakes to a halt
    EXPECT_EQ(agent->velocity().magnitude(), 0.0f);
}

TEST_F(NavSceneTest, ResetPathEndsTheWalk) {
    ASSERT_TRUE(agent->SetDestination(kBehind));
    // Half a second in, the agent is moving at speed, so the reset has something to brake.
    engine.RunFrames(30);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // Without a path the remaining distance is exactly 0, so arrival checks should look at hasPath
    // as well.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    engine.RunFrames(60);
    EXPECT_EQ(agent->velocity().magnitude(), 0.0f);
}

TEST_F(NavSceneTest, MovingTheTransformTeleportsTheAgent) {
    // No frame is stepped between the move and the order, so SetDestination itself has to notice
    // the new transform position. Planning from the old place would give about 23 units and not
    // 12.2.
    walker->transform()->set_position(Vector3(-12, 0, 12));
    ASSERT_TRUE(agent->SetDestination(kBehind));
    // Planned from the new place: straight along the back of the building.
    EXPECT_NEAR(agent->remainingDistance(), PlanarDistance(Vector3(-12, 0, 12), kBehind), 0.3f);
    EXPECT_GT(WalkUntilArrived(), 0);
}

TEST_F(NavSceneTest, DisabledOrOffMeshAgentRefusesOrdersWithAnError) {
    agent->set_enabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(kBehind));
    EXPECT_TRUE(Debug::Contains("'Walker': SetDestination needs an active, enabled agent"));
    agent->set_enabled(true);
    // Enabling puts the agent back on the mesh at once, and orders are accepted without waiting
    // for a frame.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(kBehind));

    auto* stray = GameObject::Create("Stray");
    // The position is set before the component is added, so the agent starts with no mesh within
    // reach.
    stray->transform()->set_position(Vector3(100, 0, 100));
    auto* off = stray->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(off->isOnNavMesh());
    NavMeshPath path;
    // The stale corner shows that a refused CalculatePath clears the caller's path.
    path.corners.push_back(Vector3(1, 2, 3));
    EXPECT_FALSE(off->CalculatePath(kBehind, path));
    EXPECT_TRUE(path.corners.empty());
    // Warp works for an agent that is off the mesh, where path queries fail, and it moves the
    // transform along with the agent.
    EXPECT_TRUE(off->Warp(kFront));
    EXPECT_TRUE(off->isOnNavMesh());
    EXPECT_LE(PlanarDistance(stray->transform()->position(), kFront), 0.01f);
}

TEST_F(NavSceneTest, AgentCalculatePathFollowedWithSetPath) {
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath(kBehind, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(agent->hasPath());  // planning alone does not move it
    // The finished path is handed over as it is. The walk below then runs without any call to
    // SetDestination.
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_GT(WalkUntilArrived(), 0);
}

TEST_F(NavSceneTest, SamplePositionOnTheSceneMesh) {
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        int areaMask;
        bool found;
    };
    // The third case misses because the surface is 2 units away and the radius is 1. The
    // switched-off object would have offered ground at z = 40, so a miss there shows that inactive
    // sources are not baked.
    const Case cases[] = {
        {"on the ground", Vector3(10, 0, -10), 1.0f, NavMesh::AllAreas, true},
        {"two units above the ground, radius 3", Vector3(10, 2, -10), 3.0f, NavMesh::AllAreas, true},
        {"two units above the ground, radius 1", Vector3(10, 2, -10), 1.0f, NavMesh::AllAreas, false},
        {"inside the carved building", Vector3(0, 0, 0), 2.0f, NavMesh::AllAreas, false},
        {"on the island", Vector3(40, 0, 0), 0.5f, NavMesh::AllAreas, true},
        {"on the switched-off object", Vector3(0, 0, 40), 1.0f, NavMesh::AllAreas, false},
        {"far from everything", Vector3(200, 0, 200), 10.0f, NavMesh::AllAreas, false},
        {"an area the mesh does not have", Vector3(10, 0, -10), 1.0f,
         NavMeshAreas::MaskOf(NavMeshAreas::Jump), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.areaMask), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
        } else {
            // A miss reports an infinite position, so it cannot be mistaken for a real point such
            // as the origin.
            EXPECT_TRUE(std::isinf(hit.position.x));
        }
    }
}

TEST_F(NavSceneTest, CalculatePathGoesAroundTheBuildingOrFails) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kFront, kBehind, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);  // at least one corner of the building between the ends
    EXPECT_LE(PlanarDistance(path.corners.front(), kFront), 0.01f);
    EXPECT_LE(PlanarDistance(path.corners.back(), kBehind), 0.01f);
    for (const Vector3& c : path.corners) EXPECT_FALSE(InsideBuilding(c, 0.0f, 0.3f)) << c;
    // The two ends are left out, since they lie on the building's centre line at x = 0. Every
    // corner between them has to be beside the building, on one side or the other.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i)
        EXPECT_GE(std::fabs(path.corners[i].x), kHalfBuilding) << "corner " << i << " cuts the building";

    // The island is reached only as far as the ground goes.
    ASSERT_TRUE(NavMesh::CalculatePath(kFront, Vector3(40, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The ground ends at x = 20, while the island only begins at x = 36.
    EXPECT_LT(path.corners.back().x, 20.5f);

    ASSERT_FALSE(NavMesh::CalculatePath(kFront, Vector3(200, 0, 200), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavSceneTest, RaycastAndClosestEdge) {
    NavMeshHit hit;
    // True stands for a blocked ray, so this is the expected result when something is in the way.
    EXPECT_TRUE(NavMesh::Raycast(kFront, kBehind, hit, NavMesh::AllAreas));  // the building is in the way
    EXPECT_LT(hit.position.z, -kHalfBuilding);
    EXPECT_FALSE(NavMesh::Raycast(kFront, Vector3(10, 0, -10), hit, NavMesh::AllAreas));

    ASSERT_TRUE(NavMesh::FindClosestEdge(Vector3(0, 0, -6), hit, NavMesh::AllAreas));
    // The carved edge in front of the building, about one agent radius off its wall.
    EXPECT_NEAR(hit.position.z, -(kHalfBuilding + 0.5f), 0.3f);
    // The building's front is at z = -4 and the carved edge near -4.5, which leaves 1.5 units from
    // z = -6. The outer edge of the ground is much farther away.
    EXPECT_NEAR(hit.distance, 6.0f - (kHalfBuilding + 0.5f), 0.3f);
}

TEST_F(NavSceneTest, RebuildPicksUpNewSourcesAndAgentsFollowTheNewMesh) {
    ASSERT_TRUE(agent->SetDestination(kBehind));
    engine.RunFrames(10);
    // A wall across the whole ground behind the building: the far side is cut off.
    auto* wall = GameObject::Create("Wall");
    // The wall covers z from 5.5 to 6.5 and, being 40 long, the full width of the ground. The goal
    // at z = 10 is behind it, with no gap at either end.
    wall->transform()->set_position(Vector3(0, 1, 6));
    auto* src = wall->AddComponent<NavMeshSurfaceSource>();
    src->walkable = false;
    src->size = Vector3(40, 2, 1);
    // Read before the rebuild, as the version is what tells users of the mesh that it was
    // replaced.
    const int version = NavigationSystem::Of(engine).meshVersion();
    ASSERT_TRUE(NavigationSystem::Of(engine).Rebuild());
    EXPECT_NE(NavigationSystem::Of(engine).meshVersion(), version);

    // The old path went with the old mesh; the agent stands on the new one.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(kBehind));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // Ten seconds are enough to reach the end of the partial path, so the agent has had time to
    // run into the wall if it could pass it.
    engine.RunFrames(600);
    EXPECT_LT(walker->transform()->position().z, 6.0f);
}

TEST_F(NavSceneTest, LoadingASceneWithoutSourcesLeavesNoMesh) {
    ASSERT_TRUE(SceneManager::LoadScene(1));
    // The checks follow a stepped frame, after which the old city's mesh must be gone.
    engine.StepFrame();
    EXPECT_EQ(NavMesh::current(), nullptr);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(10, 0, -10), hit, 5.0f, NavMesh::AllAreas));
    // A scene without any source is a normal case and not a failed build, so no error may be left
    // behind.
    EXPECT_TRUE(NavigationSystem::Of(engine).lastError().empty());
}

TEST(NavMeshStatics, WithoutAMeshEveryQueryFails) {
    // The results are filled with values that look like success first. A query that returned false
    // without resetting them would be caught here.
    auto check = [] {
        NavMeshHit hit;
        hit.hit = true;
        EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 100.0f, NavMesh::AllAreas));
        EXPECT_FALSE(hit.hit);
        EXPECT_TRUE(std::isinf(hit.position.x));
        NavMeshPath path;
        path.status = NavMeshPathStatus::PathComplete;
        path.corners.push_back(Vector3(1, 1, 1));
        EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(1, 0, 1), NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.corners.empty());
        EXPECT_FALSE(NavMesh::FindClosestEdge(Vector3(0, 0, 0), hit, NavMesh::AllAreas));
        // With no mesh a ray counts as blocked, the same answer as for invalid input.
        EXPECT_TRUE(NavMesh::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 1), hit, NavMesh::AllAreas));
    };
    {
        // This part must come before the block that creates an Engine, since it covers calls made
        // while none exists.
        SCOPED_TRACE("no engine");
        check();
    }
    {
        SCOPED_TRACE("an engine whose scene has no sources");
        SceneManager::SetBuildList({{"Empty", [](Scene&, std::string*) { return true; }}});
        Engine engine;
        ASSERT_TRUE(engine.Boot(0));
        check();
        auto* go = GameObject::Create("Agent");
        auto* agent = go->AddComponent<NavMeshAgent>();
        EXPECT_FALSE(agent->isOnNavMesh());
        Debug::StartCapture();
        EXPECT_FALSE(agent->SetDestination(Vector3(1, 0, 1)));
        Debug::StopCapture();
        engine.RunFrames(3);
        // An agent without a mesh leaves its transform where it was, even after several frames.
        EXPECT_TRUE(go->transform()->position().Equals(Vector3(0, 0, 0)));
    }
}

TEST(NavMeshSources, BadAreaIsReportedWithTheObjectAndLeftOut) {
    SceneManager::SetBuildList({{"Bad", FromJson(R"({"objects": [
      {"name": "Ground", "components": [{"type": "NavMeshSurfaceSource", "size": [20, 0.2, 20]}]},
      {"name": "Odd", "position": [30, 0, 0],
       "components": [{"type": "NavMeshSurfaceSource", "area": 16, "size": [8, 0.2, 8]}]}]})")}});
    Engine engine;
    NavigationSystem::Of(engine);  // in place before the first load, as the runner installs it
    Debug::StartCapture();
    ASSERT_TRUE(engine.Boot(0));
    // Valid areas end at 15, so 16 is the first one refused. The message has to name the object,
    // so that its author can find it in the content.
    EXPECT_TRUE(Debug::Contains("NavMeshSurfaceSource on 'Odd': area 16 is outside 0..15"));
    Debug::StopCapture();
    NavMeshHit hit;
    // One bad source does not spoil the bake: the ground is still there, and only the place of the
    // refused box stays empty.
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(30, 0, 0), hit, 1.0f, NavMesh::AllAreas));
}

TEST(NavMeshSources, TransformPlacesTurnsAndScalesTheBox) {
    SceneManager::SetBuildList({{"Turned", FromJson(R"({"objects": [
      {"name": "Ground", "position": [100, 0, 0], "rotation": [0, 45, 0], "scale": [2, 1, 1],
       "components": [{"type": "NavMeshSurfaceSource", "size": [10, 0.2, 4], "center": [0, -0.1, 0]}]}]})")}});
    Engine engine;
    ASSERT_TRUE(engine.Boot(0));
    // 20 x 4 after scaling, its long axis turned 45 degrees: its ends lie along the diagonal.
    const float d = 8.0f / std::sqrt(2.0f);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(100 + d, 0, -d), hit, 0.3f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(100 - d, 0, d), hit, 0.3f, NavMesh::AllAreas));
    // The same distance along the other diagonal is across the box, where it reaches only 2 units.
    // A turn in the wrong direction would swap these results.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(100 + d, 0, d), hit, 0.3f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace engine

/*
 * Steps NavAgentMotor at a fixed 0.02 s over meshes built from a small scene and checks its path
 * state, position, velocity and heading after the steps. Tests set a destination, call Step
 * repeatedly and read the agent back; a path is computed only in the Step after SetDestination, so
 * path results are read after it. Most tests share meshes baked once per suite, while each creates
 * its own agents. The parameterized walk checks its limits on every step, and the other tests
 * cover stopping, pushing, warping, turning and repeatability.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "NavTestScene.h"
#include "navigation/NavAgentMotor.h"
#include "navigation/NavMeshData.h"

namespace engine {
namespace {

using navtest::BuildingScene;
using navtest::BuildOrFail;
using navtest::InsideBuilding;
using navtest::kHalfBuilding;
using navtest::kIslandCenter;
using navtest::PlanarDistance;

// One step at the default limits changes speed by at most 8 * 0.02 = 0.16 units/s and heading by
// at most 120 * 0.02 = 2.4 degrees.
constexpr float kDt = 0.02f;
constexpr int kMaxSteps = 3000;  // 60 s, several times what any walk here needs
// The straight line from here to kEast is about 30.07 units long and runs through the origin, so
// the building blocks it and a path has to bend.
const Vector3 kWest(-15, 0, 1);
const Vector3 kEast(15, 0, -1);

// Leaves out y, so height changes along the mesh don't count as speed.
float PlanarSpeed(Vector3 v) { return std::hypot(v.x, v.z); }

// Holds the baked meshes as statics because a bake is shared by the whole suite. NavAgentWalkTest
// derives from this fixture but is a suite of its own, so the setup and teardown run again for it.
class NavAgentMotorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mesh_ = BuildOrFail(BuildingScene()).release();
        NavMeshBuildSettings tiled;
        tiled.tileSize = 48;
        tiledMesh_ = BuildOrFail(BuildingScene(), tiled).release();
    }
    static void TearDownTestSuite() {
        delete mesh_;
        delete tiledMesh_;
        // Cleared because another suite uses the same statics after this one; no pointer to a
        // deleted mesh stays behind.
        mesh_ = tiledMesh_ = nullptr;
    }
    // A fatal failure here makes gtest skip the test body, so no test runs with a null mesh after
    // a failed bake.
    void SetUp() override {
        ASSERT_TRUE(mesh_);
        ASSERT_TRUE(tiledMesh_);
    }

    // Steps until the agent has arrived (no pending path, within stopping distance, at rest).
    static int WalkUntilArrived(NavAgentMotor& agent) {
        // Counts from 1, so any positive result means arrival and -1 means the step limit ran out.
        // An agent without a path also reports 0 remaining and would pass at rest, so callers set
        // a destination first.
        for (int i = 1; i <= kMaxSteps; ++i) {
            agent.Step(kDt);
            if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance + 1e-3f &&
                PlanarSpeed(agent.velocity()) == 0.0f)
                return i;
        }
        return -1;
    }

    static NavMeshData* mesh_;
    static NavMeshData* tiledMesh_;
};
NavMeshData* NavAgentMotorTest::mesh_ = nullptr;
NavMeshData* NavAgentMotorTest::tiledMesh_ = nullptr;

TEST_F(NavAgentMotorTest, StartsOnTheMesh) {
    // Starts half a unit above the ground; the height check below shows that the agent is placed
    // on the mesh and does not stay where it was put.
    NavAgentMotor agent(mesh_, kWest + Vector3(0, 0.5f, 0));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.position().y, 0.0f, 0.25f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_FLOAT_EQ(agent.speed, 3.5f);
    EXPECT_FLOAT_EQ(agent.angularSpeed, 120.0f);
    EXPECT_FLOAT_EQ(agent.acceleration, 8.0f);
    EXPECT_FLOAT_EQ(agent.stoppingDistance, 0.0f);

    // Too far out to be placed on the mesh. The agent keeps its position, refuses even a valid
    // destination and ignores Step until a Warp puts it on the mesh.
    NavAgentMotor off(mesh_, Vector3(0, 0, 80));
    EXPECT_FALSE(off.isOnNavMesh());
    EXPECT_FALSE(off.SetDestination(kEast));
    off.Step(kDt);
    EXPECT_TRUE(off.position().Equals(Vector3(0, 0, 80)));
    EXPECT_TRUE(off.Warp(kWest));
    EXPECT_TRUE(off.isOnNavMesh());

    NavAgentMotor meshless;
    EXPECT_FALSE(meshless.isOnNavMesh());
    EXPECT_FALSE(meshless.SetDestination(kEast));
}

TEST_F(NavAgentMotorTest, PathIsPendingUntilTheNextStep) {
    NavAgentMotor agent(mesh_, kWest);
    ASSERT_TRUE(agent.SetDestination(kEast));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    // Infinity keeps a plain "remaining <= stoppingDistance" test from reporting arrival before
    // the path exists.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(agent.destination().Equals(kEast));
    agent.Step(kDt);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // A route round the building is longer than the straight 30.07 units, but should cost less
    // than 5 more.
    EXPECT_GT(agent.remainingDistance(), PlanarDistance(kWest, kEast));
    EXPECT_LT(agent.remainingDistance(), PlanarDistance(kWest, kEast) + 5.0f);
    // Start, at least one bend and the end; two corners would be a straight line through the
    // building.
    EXPECT_GE(agent.corners().size(), 3u);
    EXPECT_LT(PlanarDistance(agent.corners().back(), kEast), 0.01f);
    // Moving starts in the step that computes the path.
    EXPECT_GT(PlanarDistance(agent.position(), kWest), 0.0f);
}

TEST_F(NavAgentMotorTest, DestinationAtItsOwnPositionArrivesAtOnce) {
    NavAgentMotor agent(mesh_, kWest);
    const Vector3 start = agent.position();
    // Uses the agent's own position rather than kWest, since placing it on the mesh may have moved
    // it. The path then has no length but still counts as a path.
    ASSERT_TRUE(agent.SetDestination(start));
    agent.Step(kDt);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LE(agent.remainingDistance(), 1e-3f);
    EXPECT_EQ(PlanarSpeed(agent.velocity()), 0.0f);
    EXPECT_LT(PlanarDistance(agent.position(), start), 1e-3f);
}

TEST_F(NavAgentMotorTest, RejectsDestinationsOffTheMesh) {
    NavAgentMotor agent(mesh_, kWest);
    EXPECT_FALSE(agent.SetDestination(Vector3(0, 0, 80)));
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
}

// One walk of the parameterized test: the agent settings to apply and whether to use the tiled
// mesh. The name also becomes the test's suffix, so it must be unique and made of letters and
// digits.
struct WalkCase {
    const char* name;
    float stoppingDistance;
    bool autoBraking;
    bool tiled;
};

class NavAgentWalkTest : public NavAgentMotorTest, public ::testing::WithParamInterface<WalkCase> {};

// gtest finds this by argument lookup and prints the name instead of the raw bytes of the struct.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Walks, NavAgentWalkTest,
                         ::testing::Values(WalkCase{"ExactStop", 0.0f, true, false},
                                           WalkCase{"StopShort", 1.5f, true, false},
                                           WalkCase{"NoBraking", 0.0f, false, false},
                                           WalkCase{"AcrossTiles", 0.0f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(NavAgentWalkTest, WalksAroundTheBuildingAndArrives) {
    const NavMeshData* mesh = GetParam().tiled ? tiledMesh_ : mesh_;
    NavAgentMotor agent(mesh, kWest);
    agent.stoppingDistance = GetParam().stoppingDistance;
    agent.autoBraking = GetParam().autoBraking;
    ASSERT_TRUE(agent.SetDestination(kEast));

    // Infinity lets the first step pass the check that the remaining distance never grows.
    float previousRemaining = std::numeric_limits<float>::infinity();
    Vector3 previousVelocity(0, 0, 0);
    float previousYaw = agent.rotationYDegrees();
    float travelled = 0.0f;
    int steps = 0;
    bool arrived = false;
    while (steps < kMaxSteps && !arrived) {
        const Vector3 before = agent.position();
        agent.Step(kDt);
        ++steps;
        const Vector3 p = agent.position();
        travelled += PlanarDistance(before, p);
        ASSERT_FALSE(InsideBuilding(p, 0.0f, 0.3f)) << "step " << steps << " at " << p;
        ASSERT_TRUE(mesh->IsOnNavMesh(p, 0.05f)) << "step " << steps << " at " << p;
        // Speed and acceleration limits; the arrival step zeroes the velocity outright.
        EXPECT_LE(PlanarSpeed(agent.velocity()), agent.speed + 1e-3f) << "step " << steps;
        arrived = agent.remainingDistance() <= agent.stoppingDistance + 1e-3f;
        // The arrival step is left out because it may drop the speed to zero by more than the 0.16
        // units/s that one step of acceleration allows.
        if (!arrived) {
            EXPECT_LE(PlanarSpeed(agent.velocity() - previousVelocity), agent.acceleration * kDt + 1e-3f)
                << "step " << steps;
        }
        EXPECT_LE(agent.remainingDistance(), previousRemaining + 1e-4f) << "step " << steps;
        float turned = std::fabs(agent.rotationYDegrees() - previousYaw);
        // Takes the short way round the circle: from 359 to 1 degree the plain difference is 358,
        // and 360 - 358 gives the real turn of 2.
        turned = std::min(turned, 360.0f - turned);
        EXPECT_LE(turned, agent.angularSpeed * kDt + 1e-3f) << "step " << steps;
        previousRemaining = agent.remainingDistance();
        previousVelocity = agent.velocity();
        previousYaw = agent.rotationYDegrees();
    }
    ASSERT_TRUE(arrived) << "not there after " << steps << " steps, " << agent.remainingDistance()
                         << " to go";
    EXPECT_LT(steps, 700);  // ~32 units at 3.5 units/s is ~9 s, 460 steps
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(PlanarSpeed(agent.velocity()), 0.0f);
    // With a stopping distance of 1.5 the agent must rest 1.5 units from kEast, neither at it nor
    // further out.
    EXPECT_NEAR(PlanarDistance(agent.position(), kEast), agent.stoppingDistance, 0.01f);
    // Shows that the agent made the detour: at least 30.57 units for an exact stop, or 29.07 when
    // it stops 1.5 short.
    EXPECT_GT(travelled, PlanarDistance(kWest, kEast) - agent.stoppingDistance + 0.5f);

    // At rest it stays put.
    const Vector3 rest = agent.position();
    for (int i = 0; i < 50; ++i) agent.Step(kDt);
    EXPECT_TRUE(agent.position().Equals(rest));
}

// Checks the case where the path doubles back round the end of a wall, which is where an agent
// that cannot turn tightly is most likely to overshoot or orbit a corner.
TEST(NavAgentMotorTurns, UTurnAroundAWallEndAtAnySpeed) {
    // A thin wall from the south edge to z = 7; start and end face each other through it.
    NavMeshSourceTriangles src;
    src.AddQuad(Vector3(0, 0, 0), 30, 30, 0, NavMeshSourceTriangles::AreaCode(NavMeshAreas::Walkable));
    // Centred at z = -4 and 22 long, the wall spans z -15 to 7. The ground ends at -15, so the
    // only way past is round the north end.
    src.AddBox(Vector3(0, 1.5f, -4), Vector3(0.4f, 3, 22), 0, false);
    const auto mesh = BuildOrFail(src);
    ASSERT_TRUE(mesh);
    // Only 6 units apart, but the walk is over 34: about 17 north to the end of the wall and 17
    // back.
    const Vector3 from(-3, 0, -10), to(3, 0, -10);
    // The pairs run from easy to extreme. A turn at full speed needs a radius of speed² /
    // acceleration, about 1.5 units for 3.5 and 8 but 200 for 20 and 2, far more than the ground
    // offers.
    struct Case {
        float speed, acceleration;
    };
    // Fast agents with weak acceleration swing wide of the corners and must not circle them.
    for (const Case c : {Case{3.5f, 8.0f}, Case{3.5f, 2.0f}, Case{10.0f, 8.0f}, Case{20.0f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " acceleration " << c.acceleration);
        NavAgentMotor agent(mesh.get(), from);
        agent.speed = c.speed;
        agent.acceleration = c.acceleration;
        ASSERT_TRUE(agent.SetDestination(to));
        int steps = 0;
        for (; steps < kMaxSteps; ++steps) {
            agent.Step(kDt);
            const Vector3 p = agent.position();
            // The wall reaches 0.2 to each side of x = 0 and ends at z = 7; both limits add 0.3,
            // so the agent's centre must keep that much clearance.
            ASSERT_FALSE(std::fabs(p.x) < 0.5f && p.z < 7.3f) << "in the wall at " << p;
            if (agent.remainingDistance() <= 1e-3f && PlanarSpeed(agent.velocity()) == 0.0f) break;
        }
        // Without the break above, steps ends at kMaxSteps, so this also fails an agent that
        // circles forever. 1000 steps are 20 s.
        EXPECT_LT(steps, 1000);
        EXPECT_LT(PlanarDistance(agent.position(), to), 0.01f);
    }
}

TEST_F(NavAgentMotorTest, IsStoppedBrakesToAHaltAndResumes) {
    NavAgentMotor agent(mesh_, kWest);
    ASSERT_TRUE(agent.SetDestination(kEast));
    // 1.2 s, while reaching 3.5 units/s at 8 units/s² takes about 0.44 s, so the agent is at full
    // speed when it is stopped.
    for (int i = 0; i < 60; ++i) agent.Step(kDt);
    ASSERT_GT(PlanarSpeed(agent.velocity()), 3.0f);
    const float remainingWhenStopped = agent.remainingDistance();

    agent.isStopped = true;
    // Braking from full speed at `acceleration` takes speed / acceleration seconds.
    const int brakingSteps = static_cast<int>(std::ceil(agent.speed / agent.acceleration / kDt)) + 2;
    for (int i = 0; i < brakingSteps; ++i) agent.Step(kDt);
    EXPECT_EQ(PlanarSpeed(agent.velocity()), 0.0f);
    const Vector3 halted = agent.position();
    // Measured along the path, so a bend during braking doesn't distort it.
    const float slid = remainingWhenStopped - agent.remainingDistance();
    EXPECT_GT(slid, 0.0f);
    // The braking distance v² / 2a is 12.25 / 16 = 0.77 units; the 0.2 allows for the size of a
    // step.
    EXPECT_LT(slid, agent.speed * agent.speed / (2 * agent.acceleration) + 0.2f);
    for (int i = 0; i < 100; ++i) agent.Step(kDt);
    EXPECT_TRUE(agent.position().Equals(halted));
    EXPECT_TRUE(agent.hasPath());

    agent.isStopped = false;
    EXPECT_GT(WalkUntilArrived(agent), 0);
    EXPECT_LT(PlanarDistance(agent.position(), kEast), 0.01f);
}

TEST_F(NavAgentMotorTest, ZeroVelocityStopsAtOnce) {
    NavAgentMotor agent(mesh_, kWest);
    ASSERT_TRUE(agent.SetDestination(kEast));
    for (int i = 0; i < 60; ++i) agent.Step(kDt);
    agent.isStopped = true;
    // Skips the braking slide that isStopped alone would give. isStopped is still needed, because
    // the path remains and the next step would speed up along it again.
    agent.SetVelocity(Vector3(0, 0, 0));
    const Vector3 p = agent.position();
    agent.Step(kDt);
    EXPECT_TRUE(agent.position().Equals(p));
}

TEST_F(NavAgentMotorTest, SetVelocityPushesForOneStepAndStaysOnTheMesh) {
    // Pushed straight at the building's west wall from just outside it.
    NavAgentMotor agent(mesh_, Vector3(-(kHalfBuilding + 2.0f), 0, 0));
    const Vector3 start = agent.position();
    agent.SetVelocity(Vector3(5, 0, 0));
    agent.Step(kDt);
    // The pushed velocity applies in full, without the acceleration limit: 5 * 0.02 = 0.1 units in
    // one step.
    EXPECT_NEAR(agent.position().x - start.x, 5 * kDt, 1e-4f);
    EXPECT_NEAR(agent.velocity().x, 5.0f, 1e-2f);
    // The push is repeated before each step because it lasts for one only. 100 steps would carry
    // the agent 10 units east, well past the wall 2 units away, and the small z part makes it
    // slide along the wall.
    for (int i = 0; i < 100; ++i) {
        agent.SetVelocity(Vector3(5, 0, 0.5f));
        agent.Step(kDt);
        ASSERT_FALSE(InsideBuilding(agent.position(), 0.0f, 0.3f)) << agent.position();
    }
    // Without a path and without pushes it coasts to rest at `acceleration`.
    for (int i = 0; i < 100; ++i) agent.Step(kDt);
    EXPECT_EQ(PlanarSpeed(agent.velocity()), 0.0f);
    EXPECT_TRUE(mesh_->IsOnNavMesh(agent.position(), 0.05f));
}

TEST_F(NavAgentMotorTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    NavAgentMotor agent(mesh_, kWest);
    // Accepted because the point itself is on the mesh; that no route leads there shows only in
    // the path status. The remaining distance counts to the end of the partial path, so the agent
    // can still arrive.
    ASSERT_TRUE(agent.SetDestination(kIslandCenter));
    EXPECT_GT(WalkUntilArrived(agent), 0);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_GT(agent.position().x, 18.0f);
    EXPECT_LT(agent.position().x, 20.0f);
}

TEST_F(NavAgentMotorTest, ResetPathAndWarp) {
    NavAgentMotor agent(mesh_, kWest);
    ASSERT_TRUE(agent.SetDestination(kEast));
    for (int i = 0; i < 30; ++i) agent.Step(kDt);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // Without a path there is nothing to steer at, so the target falls back to the agent's own
    // position.
    EXPECT_TRUE(agent.steeringTarget().Equals(agent.position()));

    // Left pending on purpose: the Warp below must drop a request that no Step has worked on yet.
    ASSERT_TRUE(agent.SetDestination(kEast));
    const Vector3 target(10, 1.5f, 10);
    ASSERT_TRUE(agent.Warp(target));
    EXPECT_LT(PlanarDistance(agent.position(), target), 0.01f);
    EXPECT_NEAR(agent.position().y, 0.0f, 0.25f);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(PlanarSpeed(agent.velocity()), 0.0f);
    const Vector3 before = agent.position();
    // A failed Warp must leave the agent where it was, not take it off the mesh.
    EXPECT_FALSE(agent.Warp(Vector3(0, 0, 80)));
    EXPECT_TRUE(agent.position().Equals(before));
}

TEST_F(NavAgentMotorTest, TurnsTowardsItsMotionAtAngularSpeed) {
    // Open ground north of the building; facing +z, told to go +x.
    NavAgentMotor agent(mesh_, Vector3(-10, 0, 12));
    ASSERT_TRUE(agent.SetDestination(Vector3(10, 0, 12)));
    // 25 steps at 2.4 degrees each turn it 60 degrees from +z, which is yaw 0.
    for (int i = 0; i < 25; ++i) agent.Step(kDt);  // 0.5 s
    EXPECT_NEAR(agent.rotationYDegrees(), 60.0f, 0.5f);
    // Another 60 degrees would be possible, but the turn has to end at 90, the heading of +x,
    // without overshooting.
    for (int i = 0; i < 25; ++i) agent.Step(kDt);
    EXPECT_NEAR(agent.rotationYDegrees(), 90.0f, 0.5f);
    // The remaining corners begin at the agent.
    const std::vector<Vector3> ahead = agent.RemainingCorners();
    // Nothing stands in the way, so only the agent's position and the destination are left.
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_TRUE(ahead.front().Equals(agent.position()));
    EXPECT_TRUE(agent.steeringTarget().Equals(ahead.back()));
}

TEST_F(NavAgentMotorTest, SameInputsGiveTheSamePositions) {
    // Changes the destination in mid-walk, then stops and resumes, all keyed to the step index, so
    // both runs get the same calls in the same order.
    auto run = [](std::vector<Vector3>* trace) {
        NavAgentMotor agent(mesh_, kWest);
        agent.SetDestination(kEast);
        for (int i = 0; i < 400; ++i) {
            if (i == 150) agent.SetDestination(Vector3(0, 0, 15));
            if (i == 200) agent.isStopped = true;
            if (i == 230) agent.isStopped = false;
            agent.Step(kDt);
            trace->push_back(agent.position());
        }
    };
    std::vector<Vector3> a, b;
    run(&a);
    run(&b);
    ASSERT_EQ(a.size(), b.size());
    // Compares every step rather than the end point, so a failure names the first step where the
    // runs part.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(a[i].Equals(b[i])) << "step " << i;
}

}  // namespace
}  // namespace engine

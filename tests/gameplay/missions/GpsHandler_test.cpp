// The GPS line over a navigation mesh baked from the test's own scene: a ground with a building in
// its middle, and a serpentine of walls for the longest routes.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/GameplayScene.h"
#include "gameplay/missions/GpsHandler.h"
#include "engine/models/LineRenderer.h"
#include "navigation/NavMesh.h"
#include "navigation/NavMeshSurfaceSource.h"

namespace gameplay_test {
namespace {

using engine::LineRenderer;
using game::GpsHandler;

const Vector3 kTarget(0, 0, 10);
const Vector3 kStart(0, 0, -10);  // the building stands between start and target

// Adds one box to the scene the mesh is baked from. A walkable box gives ground to route over; one
// with walkable false stands in the way.
void Source(const std::string& name, Vector3 position, Vector3 size, bool walkable) {
    auto* s = Make(name, position)->AddComponent<engine::NavMeshSurfaceSource>();
    s->walkable = walkable;
    s->size = size;
}

void BuildingScene() {
    // The box is centred on its position, so a height of 0.2 at y -0.1 puts the ground's top at y
    // 0, level with the start and target points.
    Source("Ground", {0, -0.1f, 0}, {40, 0.2f, 40}, true);
    Source("Building", {0, 2.5f, 0}, {8, 5, 8}, false);
}

// Fourteen walls, each open at alternate ends: a route along it turns at every wall.
void SerpentineScene() {
    Source("Ground", {0, -0.1f, 0}, {60, 0.2f, 20}, true);
    for (int i = 0; i < 14; ++i) {
        // Walls stand 4 apart, from x -26 to x 26. Each is 16 long on ground 20 deep: even ones
        // reach from z -10 to 6 and leave a gap at the top, odd ones from -6 to 10 and leave it at
        // the bottom.
        const float x = -26.0f + 4.0f * static_cast<float>(i);
        Source("Wall" + std::to_string(i), {x, 1.5f, i % 2 == 0 ? -2.0f : 2.0f}, {1, 3, 16}, false);
    }
}

class GpsHandlerTest : public SceneTest {
protected:
    // Loads a scene and fills the fixture's pointers, so it must run before any of them is used. A
    // second call in one test replaces them with the new scene's objects.
    void Open(void (*scene)(), Vector3 start, Vector3 target) {
        Load([=] {
            scene();
            Make("Car", start);
            Make("Office", target);
            Make("OtherTarget", kTarget + Vector3{6, 0, 0});
            GameObject* line = Make("GPS");
            auto* gps = line->AddComponent<GpsHandler>();
            gps->lineRenderer.reset(line->AddComponent<LineRenderer>());
        });
        ASSERT_NE(engine::NavMesh::current(), nullptr);
        gps = GameObject::Find("GPS")->GetComponent<GpsHandler>();
        line = gps->lineRenderer.get();
        car = GameObject::Find("Car")->transform();
        // The ends are set after loading but before the first StepFrame, so each test's first
        // frame already has both.
        gps->From.reset(car);
        gps->Target.reset(GameObject::Find("Office")->transform());
    }
    // Returns a copy, so a route saved before a later frame can be compared with the one drawn
    // after it.
    std::vector<Vector3> Shown() const { return line->positions(); }

    GpsHandler* gps = nullptr;
    LineRenderer* line = nullptr;
    engine::Transform* car = nullptr;
};

TEST_F(GpsHandlerTest, DrawsTheRouteAroundTheBuildingAtTheTargetsHeight) {
    // Start is lifted by 1.2 while the target stays at y 0, so the stored start below equals
    // kStart only if its height was taken from the target.
    Open(BuildingScene, kStart + Vector3{0, 1.2f, 0}, kTarget);
    engine_.StepFrame();
    const std::vector<Vector3> shown = Shown();
    ASSERT_GE(shown.size(), 3u);  // start, at least one corner of the building, target
    EXPECT_NEAR(shown.front().x, kStart.x, 0.01f);
    EXPECT_NEAR(shown.front().z, kStart.z, 0.01f);
    EXPECT_NEAR(shown.back().z, kTarget.z, 0.01f);
    EXPECT_EQ(gps->lastFromPosition, kStart);  // the car's height is not the road's
    EXPECT_EQ(gps->points, shown);
}

TEST_F(GpsHandlerTest, RecalculatesOnlyOnceTheStartHasMovedTheThreshold) {
    Open(BuildingScene, kStart, kTarget);
    engine_.StepFrame();
    const std::vector<Vector3> first = Shown();
    struct Step {
        float x;
        bool recalculated;
    };
    // Distances from the last calculated start: 0.99 keeps the route; exactly 1.0 renews it.
    for (Step s : {Step{0.99f, false}, Step{0.5f, false}, Step{1.0f, true}, Step{1.9f, false}, Step{2.0f, true}}) {
        // Traced: 0.99 and 0.5 are under 1 from x 0, 1.0 renews, 1.9 is only 0.9 from the new
        // start, and 2.0 is a full 1.0 from it.
        car->set_position({s.x, 0, kStart.z});
        engine_.StepFrame();
        if (s.recalculated) {
            EXPECT_EQ(gps->lastFromPosition, Vector3(s.x, 0, kStart.z)) << "start at x " << s.x;
            EXPECT_NEAR(Shown().front().x, s.x, 0.01f) << "start at x " << s.x;
        } else {
            EXPECT_NE(gps->lastFromPosition, Vector3(s.x, 0, kStart.z)) << "start at x " << s.x;
        }
    }
    // Two units back from the last calculated start, so the route is renewed and must match the
    // first one exactly.
    car->set_position(kStart);
    engine_.StepFrame();
    EXPECT_EQ(Shown(), first);
}

TEST_F(GpsHandlerTest, ThresholdsAreEditorValues) {
    Open(BuildingScene, kStart, kTarget);
    gps->recalculateDistanceThreshold = 3.0f;
    engine_.StepFrame();
    // 2.5 would already renew the route at the threshold of 1 used in the test above; here it must
    // not.
    car->set_position(kStart + Vector3{2.5f, 0, 0});
    engine_.StepFrame();
    EXPECT_EQ(gps->lastFromPosition, kStart);
    car->set_position(kStart + Vector3{3.0f, 0, 0});
    engine_.StepFrame();
    EXPECT_EQ(gps->lastFromPosition, kStart + Vector3(3.0f, 0, 0));
}

TEST_F(GpsHandlerTest, NearTheTargetTheLineIsEmptyUntilTheStartHasMovedAgain) {
    Open(BuildingScene, kTarget + Vector3{2, 0, 0}, kTarget);
    engine_.StepFrame();
    EXPECT_EQ(line->positionCount(), 2);  // in plain sight of the target
    // Only 0.6 from the last calculated start, so the nearness check has to run even on frames
    // that do not recalculate.
    car->set_position(kTarget + Vector3{1.4f, 0, 0});
    engine_.StepFrame();
    EXPECT_EQ(line->positionCount(), 0);
    // Clearing must leave the last calculated start at 2 from the target. Had it moved to 1.4,
    // this step would count as 1.1 and redraw the line.
    car->set_position(kTarget + Vector3{2.5f, 0, 0});  // away again, but 0.5 from the last calculation
    engine_.StepFrame();
    EXPECT_EQ(line->positionCount(), 0);
    car->set_position(kTarget + Vector3{3.0f, 0, 0});
    engine_.StepFrame();
    EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(GpsHandlerTest, ALongRouteShowsOnlyItsFirstTwentyCorners) {
    const Vector3 start(-29, 0, 0), end(29, 0, 0);
    Open(SerpentineScene, start, end);
    engine::NavMeshPath full;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(start, end, engine::NavMesh::AllAreas, full));
    // Without more than twenty corners the cut would never happen and the test would prove
    // nothing.
    ASSERT_GT(full.corners.size(), 20u);
    engine_.StepFrame();
    ASSERT_EQ(line->positionCount(), GpsHandler::kMaxPoints);
    for (int i = 0; i < GpsHandler::kMaxPoints; ++i) EXPECT_EQ(line->GetPosition(i), full.corners[i]) << i;
    EXPECT_EQ(gps->points, full.corners);  // the whole route is kept; only the line is cut
}

TEST_F(GpsHandlerTest, ARouteThatCannotBeFoundClearsTheLine) {
    Open(BuildingScene, kStart, kTarget);
    engine_.StepFrame();
    ASSERT_GT(line->positionCount(), 0);
    // Far off the ground, which ends at 20. Moving the target alone renews nothing, so the car
    // also moves by exactly the threshold to force a new calculation.
    GameObject::Find("Office")->transform()->set_position({200, 0, 200});
    car->set_position(kStart + Vector3{1, 0, 0});
    engine_.StepFrame();
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(GpsHandlerTest, UnsettingEitherEndClearsTheLine) {
    for (bool clearFrom : {true, false}) {
        // The scene is opened afresh for each end, so the second pass does not start with the
        // reference cleared by the first.
        Open(BuildingScene, kStart, kTarget);
        engine_.StepFrame();
        ASSERT_GT(line->positionCount(), 0);
        (clearFrom ? gps->From : gps->Target).reset();
        engine_.StepFrame();
        EXPECT_EQ(line->positionCount(), 0) << (clearFrom ? "From" : "Target");
    }
}

TEST_F(GpsHandlerTest, ANewTargetIsRoutedAtOnceButAMovingOneIsNot) {
    Open(BuildingScene, kStart, kTarget);
    engine_.StepFrame();
    const Vector3 before = Shown().back();

    GameObject::Find("Office")->transform()->set_position(kTarget + Vector3{-6, 0, 0});
    engine_.StepFrame();
    EXPECT_EQ(Shown().back(), before);  // a target that runs is followed only as the start moves

    engine::Transform* other = GameObject::Find("OtherTarget")->transform();
    // Pointing Target at another transform renews the route by itself, with the car standing
    // still.
    gps->Target.reset(other);
    engine_.StepFrame();
    EXPECT_NEAR(Shown().back().x, other->position().x, 0.01f);
    EXPECT_EQ(gps->lastFromPosition, kStart);  // the start has not moved at all
}

TEST_F(GpsHandlerTest, EndsSetAgainAfterAResetAreRoutedAtOnce) {
    Open(BuildingScene, kStart, kTarget);
    engine_.StepFrame();
    // Kept before the reset, which empties the reference but leaves the object in the scene.
    engine::Transform* office = gps->Target.get();
    gps->From.reset();
    gps->Target.reset();
    // This frame lets the handler see both ends unset. The same car and target then return
    // unmoved, so neither distance nor a different target can explain the redraw.
    engine_.StepFrame();
    gps->From.reset(car);
    gps->Target.reset(office);
    engine_.StepFrame();
    EXPECT_GE(line->positionCount(), 3);
}

}  // namespace
}  // namespace gameplay_test

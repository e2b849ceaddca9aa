/*
 * Bakes navigation meshes from hand-built triangle lists and checks the outcome of builds and
 * queries: paths, nearest points, rays and surface moves. Source triangles and settings go through
 * the build, and each query result is compared with geometry known in advance, using tolerances
 * that absorb the rounding of surfaces to cells. The parameterized scene tests bake a new mesh for
 * each test, so one of them may change the mesh's query extents. The area strip tests share one
 * mesh and only read it, while the cost test, which alters area costs, builds its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "navigation/NavMeshData.h"

namespace engine {
namespace {

using navtest::BuildingScene;
using navtest::BuildOrFail;
using navtest::InsideBuilding;
using navtest::kBuildingHeight;
using navtest::kHalfBuilding;
using navtest::kIslandCenter;
using navtest::PathLength;
using navtest::PlanarDistance;

// The source lists take a code per triangle and not the bare area number, so area numbers pass
// through AreaCode first. An empty code list is also accepted and makes the triangles Walkable.
constexpr unsigned char kWalkableCode = NavMeshSourceTriangles::AreaCode(NavMeshAreas::Walkable);

// ---------------------------------------------------------------------------------------------------------
// Build failures

struct BuildFailureCase {
    const char* name;
    NavMeshSourceTriangles source;
    NavMeshBuildSettings settings;
    // Matched as a substring of the reported error, so the rest of the message may be reworded
    // without breaking the case.
    const char* errorFragment;
};

// A flat quad centred on the origin that would build as it stands. A case starts from it and
// breaks one thing, so the expected error can only come from that one change.
NavMeshSourceTriangles Ground() {
    NavMeshSourceTriangles src;
    src.AddQuad(Vector3(0, 0, 0), 10, 10, 0, kWalkableCode);
    return src;
}

std::vector<BuildFailureCase> BuildFailureCases() {
    std::vector<BuildFailureCase> cases;
    cases.push_back({"empty", {}, {}, "no triangles"});
    {
        NavMeshSourceTriangles s = Ground();
        // One extra index leaves a count that 3 does not divide. The area list is emptied as well,
        // since an empty list is legal; otherwise a mismatch in the area count could be what gets
        // reported.
        s.indices.push_back(0);
        s.areaPerTriangle.clear();
        cases.push_back({"index count", s, {}, "multiple of 3"});
    }
    {
        NavMeshSourceTriangles s = Ground();
        // A quad has far fewer than 99 vertices, so this index points past the end of the vertex
        // list while the index count stays valid.
        s.indices[4] = 99;
        cases.push_back({"index range", s, {}, "out of range"});
    }
    {
        NavMeshSourceTriangles s = Ground();
        // The list has to be short but not empty: an empty one would be taken as "all Walkable"
        // and the build would succeed.
        s.areaPerTriangle.pop_back();
        cases.push_back({"area count", s, {}, "areaPerTriangle"});
    }
    {
        NavMeshSourceTriangles s = Ground();
        // Area numbers run from 0 to kMaxAreas - 1, so kMaxAreas itself is the first value that
        // has to be refused.
        s.areaPerTriangle[0] = NavMeshSourceTriangles::AreaCode(NavMeshAreas::kMaxAreas);
        cases.push_back({"area beyond flags", s, {}, "supported areas"});
    }
    {
        NavMeshSourceTriangles s;
        // Unwalkable surface can be written in two ways, with this dedicated code or with the code
        // of the NotWalkable area as in the next case. Both must end in the same error.
        s.AddQuad(Vector3(0, 0, 0), 10, 10, 0, NavMeshSourceTriangles::kNotWalkable);
        cases.push_back({"nothing walkable", s, {}, "no walkable surface"});
    }
    {
        NavMeshSourceTriangles s;
        s.AddQuad(Vector3(0, 0, 0), 10, 10, 0, NavMeshSourceTriangles::AreaCode(NavMeshAreas::NotWalkable));
        cases.push_back({"NotWalkable area", s, {}, "no walkable surface"});
    }
    {
        // With the first vertex at the origin, the cross product of the two edges is (5, 0, 0) x
        // (0, 0, 5) = (0, -25, 0), which points down. Swapping the last two vertices would make it
        // a floor.
        NavMeshSourceTriangles s;
        // Facing down: the winding makes it a ceiling.
        s.AddTriangle(Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(0, 0, 5), kWalkableCode);
        cases.push_back({"downward triangle", s, {}, "no walkable surface"});
    }
    {
        NavMeshSourceTriangles s;
        // The mesh is drawn in from every edge by about the agent's radius. On a quad one unit
        // wide the two sides meet, and no surface remains.
        s.AddQuad(Vector3(0, 0, 0), 1.0f, 1.0f, 0, kWalkableCode);
        cases.push_back({"narrower than the agent", s, {}, "no walkable surface"});
    }
    {
        NavMeshBuildSettings st;
        st.cellSize = 0.0f;
        cases.push_back({"cell size", Ground(), st, "cellSize"});
    }
    {
        NavMeshBuildSettings st;
        st.agentMaxSlope = 90.0f;
        cases.push_back({"slope", Ground(), st, "agentMaxSlope"});
    }
    {
        NavMeshBuildSettings st;
        // The scene cases below build with 0 (a single tile) and with 48, so a small positive size
        // such as 4 is refused on its own account.
        st.tileSize = 4;
        cases.push_back({"tile size", Ground(), st, "tileSize"});
    }
    return cases;
}

// Runs each case twice, with and without an error string. Both calls must return null, and a
// failed match prints the full message next to the case name.
TEST(NavMeshBuild, FailsWithAReason) {
    for (const BuildFailureCase& c : BuildFailureCases()) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(NavMeshData::Build(c.source, c.settings, &error), nullptr);
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        // The error pointer is optional.
        EXPECT_EQ(NavMeshData::Build(c.source, c.settings, nullptr), nullptr);
    }
}

// A path from one corner region to the opposite one has to cross tile borders, so it is complete
// only if neighbouring tiles were linked. The tile count is checked first, because a single tile
// would make the rest prove nothing.
TEST(NavMeshBuild, LargeWorldIsTiledAutomaticallyAndTilesConnect) {
    NavMeshSourceTriangles src;
    src.AddQuad(Vector3(0, 0, 0), 200, 60, 0, kWalkableCode);
    const auto mesh = BuildOrFail(src);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->tileCount(), 1);

    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(Vector3(-95, 0, -20), Vector3(95, 0, 20), NavMeshAreas::AllAreas, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Open ground: the straight path across tile seams stays (nearly) straight.
    const float straight = Vector3::Distance(path.corners.front(), path.corners.back());
    // The ends are 190 apart in x and 40 in z, about 194.2 units. One percent leaves just under 2
    // units for small bends at the seams.
    EXPECT_LT(PathLength(path.corners), straight * 1.01f);
}

// ---------------------------------------------------------------------------------------------------------
// The building scene, baked as one tile, as tiles, and with the building turned.

struct SceneCase {
    const char* name;
    int tileSize;
    float buildingYaw;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SceneCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

// Bakes the scene anew for each test and parameter. That costs time, but a test may change its
// mesh without affecting the next one.
class BuildingSceneTest : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override {
        NavMeshBuildSettings settings;
        settings.tileSize = GetParam().tileSize;
        mesh_ = BuildOrFail(BuildingScene(GetParam().buildingYaw), settings);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use mesh_
        // without checking it again.
        ASSERT_TRUE(mesh_);
    }
    float yaw() const { return GetParam().buildingYaw; }
    std::unique_ptr<NavMeshData> mesh_;
};

// The last argument turns each parameter into a test name suffix. GoogleTest accepts only letters,
// digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Bakes, BuildingSceneTest,
                         ::testing::Values(SceneCase{"SingleTile", 0, 0.0f}, SceneCase{"Tiled", 48, 0.0f},
                                           SceneCase{"TurnedBuilding", 0, 30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BuildingSceneTest, TileCountFollowsTheSetting) {
    if (GetParam().tileSize == 0) {
        EXPECT_EQ(mesh_->tileCount(), 1);
    } else {
        EXPECT_GT(mesh_->tileCount(), 4);
    }
    EXPECT_GT(mesh_->polygonCount(), 0);
}

// The straight line between the ends runs through the building's centre, so a valid path needs at
// least one corner between them. The checks go from the ends to the length, then to the corners,
// then to the segments joining them.
TEST_P(BuildingSceneTest, PathGoesAroundTheBuilding) {
    const Vector3 from(-15, 0, 1), to(15, 0, -1);
    NavMeshPath path;
    ASSERT_TRUE(mesh_->CalculatePath(from, to, NavMeshAreas::AllAreas, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(PlanarDistance(path.corners.front(), from), 0.01f);
    EXPECT_LT(PlanarDistance(path.corners.back(), to), 0.01f);
    // The direct distance is the root of 30 squared plus 2 squared, about 30.07. Half a unit more
    // shows that the path really bends.
    EXPECT_GT(PathLength(path.corners), PlanarDistance(from, to) + 0.5f);
    for (size_t i = 0; i < path.corners.size(); ++i) {
        EXPECT_TRUE(mesh_->IsOnNavMesh(path.corners[i], 0.2f)) << "corner " << i << " " << path.corners[i];
        // Recast's clearance is the radius rounded up to cells, less contour simplification.
        EXPECT_FALSE(InsideBuilding(path.corners[i], yaw(), 0.3f))
            << "corner " << i << " " << path.corners[i];
    }
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        // Two corners can both be clear of the building while the line between them cuts through
        // it, so points along each segment are tested too. Even a 30 unit segment is sampled every
        // 0.15 units.
        const int samples = 200;
        for (int k = 0; k <= samples; ++k) {
            const Vector3 p = a + (b - a) * (static_cast<float>(k) / samples);
            ASSERT_FALSE(InsideBuilding(p, yaw(), 0.3f)) << "segment " << i << " crosses at " << p;
        }
    }
    // The vector overload gives the same corners.
    std::vector<Vector3> corners;
    ASSERT_TRUE(mesh_->CalculatePath(from, to, NavMeshAreas::AllAreas, &corners));
    ASSERT_EQ(corners.size(), path.corners.size());
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_TRUE(corners[i].Equals(path.corners[i]));
}

// The search radius is a distance in space and not only across the ground: a point ten units above
// the mesh is missed with radius 1 although it lies straight over walkable ground. The cases run
// against all three bakes, so they use points whose answer does not depend on the building's yaw.
TEST_P(BuildingSceneTest, SamplePosition) {
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        bool found;
    };
    const Case cases[] = {
        {"just above the ground", Vector3(10, 0.5f, 10), 1.0f, true},
        {"ten units above", Vector3(10, 10, 10), 1.0f, false},
        {"on the roof, which is carved", Vector3(0, kBuildingHeight + 0.1f, 0), 1.0f, false},
        {"inside the building, small radius", Vector3(0, 0, 0), 2.0f, false},
        {"inside the building, radius past its wall", Vector3(0, 0, 0), 6.0f, true},
        {"beside the building", Vector3(0, 0, -(kHalfBuilding + 1.5f)), 0.5f, true},
        {"far outside the ground", Vector3(0, 0, 60), 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        // The return value and hit.hit must agree, so callers may test either one.
        ASSERT_EQ(mesh_->SamplePosition(c.point, c.maxDistance, NavMeshAreas::AllAreas, &hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_LE(hit.distance, c.maxDistance);
        // The reported distance is measured from the query point to the hit in three dimensions,
        // height included.
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
        // The mask holds the bit of the area that was hit, not the area's number, so it can be
        // compared with or passed on as an area mask.
        EXPECT_EQ(hit.mask, NavMeshAreas::MaskOf(NavMeshAreas::Walkable));
        EXPECT_FALSE(InsideBuilding(hit.position, yaw(), 0.3f)) << hit.position;
        Vector3 p(0, 0, 0);
        ASSERT_TRUE(mesh_->SamplePosition(c.point, c.maxDistance, NavMeshAreas::AllAreas, &p));
        EXPECT_TRUE(p.Equals(hit.position));
    }
}

TEST_P(BuildingSceneTest, InsideTheBuildingSnapsToTheNearestWall) {
    // The point is nearest to the -z wall; the mesh starts about one agent radius outside it.
    const Vector3 inside = navtest::FromBuildingFrame(Vector3(0.5f, 0, -(kHalfBuilding - 1.0f)), yaw());
    NavMeshHit hit;
    ASSERT_TRUE(mesh_->SamplePosition(inside, 8.0f, NavMeshAreas::AllAreas, &hit));
    EXPECT_FALSE(InsideBuilding(hit.position, yaw(), 0.3f)) << hit.position;
    // Together with the line above this brackets the hit: outside the footprint widened by 0.3,
    // yet within the footprint widened by 1.0.
    EXPECT_TRUE(InsideBuilding(hit.position, yaw(), 1.0f)) << hit.position;
    const Vector3 wallNormal = navtest::FromBuildingFrame(Vector3(0, 0, -1), yaw());
    // The dot product measures how far the hit lies along the wall's outward normal. The building
    // is centred on the origin, so a value above kHalfBuilding means beyond this very wall and not
    // beyond another one.
    EXPECT_GT(hit.position.x * wallNormal.x + hit.position.z * wallNormal.z, kHalfBuilding);
}

TEST_P(BuildingSceneTest, IslandIsReachedOnlyPartially) {
    const Vector3 from(-15, 0, 0);
    NavMeshPath path;
    // A partial path still counts as success. Callers who need to reach the target have to look at
    // the status, not just at the return value.
    ASSERT_TRUE(mesh_->CalculatePath(from, kIslandCenter, NavMeshAreas::AllAreas, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    // Ends at the main ground's edge facing the island.
    EXPECT_LT(path.corners.back().x, 20.0f);
    // The ground ends at x = 20 and the mesh about one agent radius before that, which gives the
    // window from 18 to 20.
    EXPECT_GT(path.corners.back().x, 18.0f);
    // The island itself is mesh: paths within it are complete.
    ASSERT_TRUE(mesh_->CalculatePath(kIslandCenter + Vector3(-2, 0, -2), kIslandCenter + Vector3(2, 0, 2),
                                     NavMeshAreas::AllAreas, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_P(BuildingSceneTest, EndpointsOffTheMeshGiveAnInvalidPath) {
    struct Case {
        const char* name;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"target in the void", Vector3(-15, 0, 0), Vector3(0, 0, 80)},
        {"start in the void", Vector3(0, 0, 80), Vector3(-15, 0, 0)},
        {"target high above", Vector3(-15, 0, 0), Vector3(10, 30, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        // A leftover corner is put in first, so the check below shows that a failed query empties
        // the path and does not merely leave it untouched.
        path.corners.push_back(Vector3(1, 2, 3));
        EXPECT_FALSE(mesh_->CalculatePath(c.from, c.to, NavMeshAreas::AllAreas, &path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.corners.empty());
    }
}

TEST_P(BuildingSceneTest, RaycastStopsAtTheBuilding) {
    NavMeshHit hit;
    // True means that the ray was blocked, false that it reached its target. This is the opposite
    // sense of the other queries, where true means success.
    EXPECT_TRUE(mesh_->Raycast(Vector3(-15, 0, 0), Vector3(15, 0, 0), NavMeshAreas::AllAreas, &hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_FALSE(InsideBuilding(hit.position, yaw(), 0.3f)) << hit.position;
    EXPECT_LT(hit.position.x, 0.0f);
    // With the building turned by 30 degrees its wall meets the x axis at kHalfBuilding / cos(30),
    // about 1.15 times kHalfBuilding. The 2 unit margin covers that as well as the agent's
    // clearance.
    EXPECT_GT(hit.position.x, -(kHalfBuilding + 2.0f));
    // The start is given the hit's height before measuring, so a small offset between the mesh
    // surface and y = 0 does not enter the distance.
    EXPECT_NEAR(hit.distance, Vector3::Distance(Vector3(-15, hit.position.y, 0), hit.position), 0.05f);

    // Along open ground the ray gets through and reports the target.
    EXPECT_FALSE(mesh_->Raycast(Vector3(-15, 0, -12), Vector3(15, 0, -12), NavMeshAreas::AllAreas, &hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_LT(PlanarDistance(hit.position, Vector3(15, 0, -12)), 0.01f);
}

TEST_P(BuildingSceneTest, MoveAlongSurfaceSlidesAlongTheWall) {
    const Vector3 from(-(kHalfBuilding + 2.0f), 0, 0.3f);
    Vector3 moved(0, 0, 0);
    // The start is 2 units in front of the unturned wall and the move asks for 4, so the target
    // lies inside the building. The result has to stop short of it and still be a point on the
    // mesh.
    ASSERT_TRUE(mesh_->MoveAlongSurface(from, from + Vector3(4, 0, 1), NavMeshAreas::AllAreas, &moved));
    EXPECT_FALSE(InsideBuilding(moved, yaw(), 0.3f)) << moved;
    EXPECT_TRUE(mesh_->IsOnNavMesh(moved, 0.05f));
    EXPECT_FALSE(
        mesh_->MoveAlongSurface(Vector3(0, 0, 80), Vector3(0, 0, 81), NavMeshAreas::AllAreas, &moved));
}

// NaN compares false with everything, so a plain range check can let it through. Each query is
// given a bad value here, in a position or in the radius.
TEST_P(BuildingSceneTest, NonFiniteInputsAreRejected) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 onGround(10, 0, 10);
    Vector3 out(0, 0, 0);
    EXPECT_FALSE(mesh_->SamplePosition(Vector3(nan, 0, 0), 1.0f, NavMeshAreas::AllAreas, &out));
    EXPECT_FALSE(mesh_->SamplePosition(onGround, nan, NavMeshAreas::AllAreas, &out));
    // An unbounded radius is a plain "nearest point".
    ASSERT_TRUE(mesh_->SamplePosition(Vector3(10, 50, 10), inf, NavMeshAreas::AllAreas, &out));
    EXPECT_LT(PlanarDistance(out, onGround), 0.01f);
    std::vector<Vector3> corners;
    EXPECT_FALSE(mesh_->CalculatePath(onGround, Vector3(inf, 0, 0), NavMeshAreas::AllAreas, &corners));
    EXPECT_FALSE(mesh_->MoveAlongSurface(onGround, Vector3(nan, 0, 0), NavMeshAreas::AllAreas, &out));
    NavMeshHit hit;
    // Bad input is reported as blocked, so a caller that reads false as "the way is clear" is
    // never misled.
    EXPECT_TRUE(mesh_->Raycast(onGround, Vector3(0, nan, 0), NavMeshAreas::AllAreas, &hit));
    EXPECT_FALSE(mesh_->FindNearestPoint(Vector3(0, 0, nan), NavMeshAreas::AllAreas, &out));
}

TEST_P(BuildingSceneTest, QueryExtentsBoundEndpointSnapping) {
    // Just beyond the ground's north edge; the mesh ends about an agent radius inside that edge.
    const Vector3 beyond(0, 0, 20.5f);
    Vector3 snapped(0, 0, 0);
    ASSERT_TRUE(mesh_->FindNearestPoint(beyond, NavMeshAreas::AllAreas, &snapped));
    EXPECT_GT(snapped.z, 19.0f);
    EXPECT_LT(snapped.z, 20.0f);
    std::vector<Vector3> corners;
    ASSERT_TRUE(mesh_->CalculatePath(Vector3(-15, 0, 0), beyond, NavMeshAreas::AllAreas, &corners));
    // Path ends are moved onto the mesh in the same way as FindNearestPoint does it, so both must
    // give the same place.
    EXPECT_LT(Vector3::Distance(corners.back(), snapped), 0.01f);

    const Vector3 defaults = mesh_->queryExtents();
    // The mesh ends below z = 20, more than 0.5 away from the point at 20.5. A reach of 0.05
    // therefore finds nothing, and both queries fail.
    mesh_->SetQueryExtents(Vector3(0.05f, 0.5f, 0.05f));
    EXPECT_FALSE(mesh_->FindNearestPoint(beyond, NavMeshAreas::AllAreas, &snapped));
    EXPECT_FALSE(mesh_->CalculatePath(Vector3(-15, 0, 0), beyond, NavMeshAreas::AllAreas, &corners));
    mesh_->SetQueryExtents(Vector3(-1, 0, 0));  // ignored
    EXPECT_FLOAT_EQ(mesh_->queryExtents().x, 0.05f);
    // With the old extents back the same query succeeds again, which shows that the failures came
    // from the extents alone.
    mesh_->SetQueryExtents(defaults);
    EXPECT_TRUE(mesh_->FindNearestPoint(beyond, NavMeshAreas::AllAreas, &snapped));
}

// ---------------------------------------------------------------------------------------------------------
// Areas: a strip of area 5 splits the ground into a west and an east half of area 0.

constexpr int kStripArea = 5;

class AreaStripTest : public ::testing::Test {
protected:
    // The three quads touch without overlapping: x from -20 to -2, the strip from -2 to 2, then 2
    // to 20. Every way from west to east has to cross the strip.
    static void SetUpTestSuite() {
        NavMeshSourceTriangles src;
        src.AddQuad(Vector3(-11, 0, 0), 18, 20, 0, kWalkableCode);
        src.AddQuad(Vector3(0, 0, 0), 4, 20, 0, NavMeshSourceTriangles::AreaCode(kStripArea));
        src.AddQuad(Vector3(11, 0, 0), 18, 20, 0, kWalkableCode);
        // The static pointer takes ownership from here until TearDownTestSuite deletes it. The
        // tests share this mesh and must not change it.
        mesh_ = BuildOrFail(src).release();
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    static NavMeshData* mesh_;
};
NavMeshData* AreaStripTest::mesh_ = nullptr;

TEST_F(AreaStripTest, MaskSelectsTheAreasAPathMayUse) {
    ASSERT_TRUE(mesh_);
    const Vector3 west(-12, 0, 0), east(12, 0, 0);
    const int walkableOnly = NavMeshAreas::MaskOf(NavMeshAreas::Walkable);
    struct Case {
        const char* name;
        int mask;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"all areas", NavMeshAreas::AllAreas, NavMeshPathStatus::PathComplete},
        {"both areas", walkableOnly | NavMeshAreas::MaskOf(kStripArea), NavMeshPathStatus::PathComplete},
        {"strip excluded", walkableOnly, NavMeshPathStatus::PathPartial},
        {"only the strip", NavMeshAreas::MaskOf(kStripArea), NavMeshPathStatus::PathInvalid},
        {"no area at all", 0, NavMeshPathStatus::PathInvalid},
        {"an area not in the mesh", NavMeshAreas::MaskOf(3), NavMeshPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        // Only an invalid path returns false. With just the strip allowed, both ends at x = -12
        // and 12 are 10 units away from permitted mesh, so neither finds a starting place.
        EXPECT_EQ(mesh_->CalculatePath(west, east, c.mask, &path),
                  c.status != NavMeshPathStatus::PathInvalid);
        EXPECT_EQ(path.status, c.status);
        if (c.status == NavMeshPathStatus::PathPartial) {
            // With the strip shut the path stops at its west edge, x = -2. The half unit on top
            // allows for area borders that follow cells.
            EXPECT_LT(path.corners.back().x, -1.5f);
        }
    }
}

TEST_F(AreaStripTest, SampleReportsTheAreaAndHonoursTheMask) {
    ASSERT_TRUE(mesh_);
    NavMeshHit hit;
    ASSERT_TRUE(mesh_->SamplePosition(Vector3(0, 0, 0), 0.5f, NavMeshAreas::AllAreas, &hit));
    EXPECT_EQ(hit.mask, NavMeshAreas::MaskOf(kStripArea));
    // From the west half, only the strip allowed: the hit is the strip's west edge.
    ASSERT_TRUE(mesh_->SamplePosition(Vector3(-4, 0, 0), 3.0f, NavMeshAreas::MaskOf(kStripArea), &hit));
    EXPECT_EQ(hit.mask, NavMeshAreas::MaskOf(kStripArea));
    EXPECT_NEAR(hit.position.x, -2.0f, 0.25f);
    // From x = -8 the strip's edge is 6 units away, beyond the radius of 3. From x = -4 above it
    // was only 2.
    EXPECT_FALSE(mesh_->SamplePosition(Vector3(-8, 0, 0), 3.0f, NavMeshAreas::MaskOf(kStripArea), &hit));
}

TEST(NavMeshAreaCost, CostlyAreaIsAvoidedWhenThereIsAWayAround) {
    // The strip of area 5 divides the ground except for a Walkable crossing at its north end.
    NavMeshSourceTriangles src;
    src.AddQuad(Vector3(-11, 0, 0), 18, 20, 0, kWalkableCode);
    // The strip covers z from -10 to 6 and the next quad, which is Walkable, fills the gap from 6
    // to 10. That gap is the way around.
    src.AddQuad(Vector3(0, 0, -2), 4, 16, 0, NavMeshSourceTriangles::AreaCode(kStripArea));
    src.AddQuad(Vector3(0, 0, 8), 4, 4, 0, kWalkableCode);
    src.AddQuad(Vector3(11, 0, 0), 18, 20, 0, kWalkableCode);
    const auto mesh = BuildOrFail(src);
    ASSERT_TRUE(mesh);
    const Vector3 from(-12, 0, -8), to(12, 0, -8);
    auto northmost = [](const std::vector<Vector3>& corners) {
        float z = -1e9f;
        for (const Vector3& c : corners) z = std::max(z, c.z);
        return z;
    };
    std::vector<Vector3> path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, NavMeshAreas::AllAreas, &path));
    EXPECT_LT(northmost(path), -7.0f);  // straight across the strip

    EXPECT_FLOAT_EQ(mesh->GetAreaCost(kStripArea), 1.0f);
    mesh->SetAreaCost(kStripArea, 50.0f);
    EXPECT_FLOAT_EQ(mesh->GetAreaCost(kStripArea), 50.0f);
    mesh->SetAreaCost(kStripArea, 0.5f);  // below 1: ignored
    EXPECT_FLOAT_EQ(mesh->GetAreaCost(kStripArea), 50.0f);
    ASSERT_TRUE(mesh->CalculatePath(from, to, NavMeshAreas::AllAreas, &path));
    // At cost 50 the 4 units of strip weigh 200, while the detour through the crossing is only
    // about 38 units long. The crossing begins at z = 6, less half a unit for cell rounding.
    EXPECT_GT(northmost(path), 5.5f);  // through the crossing

    // Excluding the strip by mask takes the same way round.
    ASSERT_TRUE(mesh->CalculatePath(from, to, NavMeshAreas::MaskOf(NavMeshAreas::Walkable), &path));
    EXPECT_GT(northmost(path), 5.5f);
}

// ---------------------------------------------------------------------------------------------------------
// Walkable boxes: their top is mesh, their inside is not.

TEST(NavMeshSolids, WalkableBoxHasATopButNoHollowFloor) {
    NavMeshSourceTriangles src;
    src.AddQuad(Vector3(0, 0, 0), 30, 30, 0, kWalkableCode);
    // The box spans x and z from 1 to 9 and y from 0 to 3, standing directly on the ground quad.
    // The ground therefore continues beneath it and would be walkable there if only clearance
    // counted.
    src.AddBox(Vector3(5, 1.5f, 5), Vector3(8, 3, 8), 0, true);
    const auto mesh = BuildOrFail(src);
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition(Vector3(5, 3.2f, 5), 0.5f, NavMeshAreas::AllAreas, &hit));
    EXPECT_NEAR(hit.position.y, 3.0f, 0.25f);
    // Under the top there is 3 units of clearance, enough for the agent were the box hollow.
    EXPECT_FALSE(mesh->SamplePosition(Vector3(5, 0.1f, 5), 1.0f, NavMeshAreas::AllAreas, &hit));
    // The top is 3 units up, far above the climb: no path from the ground onto it.
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(Vector3(-10, 0, -10), Vector3(5, 3, 5), NavMeshAreas::AllAreas, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

TEST(NavMeshSolids, SourceHelpersKeepAreasParallelToTriangles) {
    NavMeshSourceTriangles a;
    a.vertices = {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)};
    // Append has to write out a code for this triangle before adding those of the box. Otherwise
    // the first box code would slide onto it and every later one would be off by one.
    a.indices = {0, 1, 2};  // relies on the empty-areas default
    NavMeshSourceTriangles b;
    b.AddBox(Vector3(0, 1, 0), Vector3(2, 2, 2), 45, false);
    EXPECT_EQ(b.triangleCount(), 12);
    ASSERT_EQ(b.solids.size(), 1u);
    EXPECT_FLOAT_EQ(b.solids[0].minY, 0.0f);
    EXPECT_FLOAT_EQ(b.solids[0].maxY, 2.0f);
    // Turned 45 degrees, a footprint corner lies on an axis at the half-diagonal.
    EXPECT_NEAR(std::fabs(b.solids[0].footprint[0].x) + std::fabs(b.solids[0].footprint[0].z),
                std::sqrt(2.0f), 1e-5f);
    a.Append(b);
    EXPECT_EQ(a.triangleCount(), 13);
    ASSERT_EQ(a.areaPerTriangle.size(), 13u);
    EXPECT_EQ(a.areaPerTriangle[0], kWalkableCode);
    EXPECT_EQ(a.areaPerTriangle[1], NavMeshSourceTriangles::kNotWalkable);
    // The appended indices must be shifted by the 3 vertices already present. If they were not,
    // the last index would fall short of the last vertex.
    EXPECT_EQ(a.indices.back(), static_cast<int>(a.vertices.size()) - 1);
    EXPECT_EQ(a.solids.size(), 1u);
}

}  // namespace
}  // namespace engine

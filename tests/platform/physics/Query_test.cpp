/*
 * Checks the Physics queries against a column of boxes around the y axis. A ray going down it
 * meets the zone's top at y = 5, the car's at 1.5 and the ground's at 0, so the object or height
 * hit shows which filter or length applied. Changes written to objects and colliders reach the
 * physics world with a step or SyncTransforms, so tests that add or change objects do one of these
 * before they expect to see them. Those objects stand further along x, clear of the column.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/MeshCollider.h"

namespace physics_test {
namespace {

using namespace engine;

// A ground on "Ground", a parked car body on "Vehicle" above it, a trigger zone on the default layer above that.
class QueryTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The names are registered before NameToLayer looks them up; 13 is also the bit that the
        // mask cases shift by to pick the ground.
        LayerMask::SetLayers({{11, "Vehicle"}, {13, "Ground"}});
        ground = Ground();
        ground->set_layer(LayerMask::NameToLayer("Ground"));
        car = Box("Car", {0, 1, 0}, {2, 1, 4});
        car->set_layer(LayerMask::NameToLayer("Vehicle"));
        // Without gravity the car stays at y = 1, its underside at 0.5, in the tests that run
        // steps.
        carBody = Body(car, 1000, false);
        zone = Box("Zone", {0, 4, 0}, {4, 2, 4}, true);
        Physics::SyncTransforms();  // field writes after AddComponent reach the world here
    }
    GameObject* ground = nullptr;
    GameObject* car = nullptr;
    Rigidbody* carBody = nullptr;
    GameObject* zone = nullptr;
};

TEST_F(QueryTest, ARayDownFindsTheNearestSolidColliderWithItsComponents) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));  // triggers skipped unless asked
    EXPECT_EQ(hit.collider, car->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, carBody);
    EXPECT_EQ(hit.transform, car->transform());
    // The car is 1 high around y = 1, so its top is at 1.5, which is 8.5 below the ray's start at
    // 10.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

struct MaskCase {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // object hit, "" for none
    float maxDistance;
};

class RayMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, MasksTriggersAndLengthChooseWhatIsHit) {
    const MaskCase& c = GetParam();
    RaycastHit hit;
    const bool got = Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit, c.maxDistance, c.mask, c.triggers);
    // The collider is read only after a hit; a miss gives an empty name, which matches the cases
    // that expect none.
    EXPECT_EQ(got ? hit.collider->gameObject()->name() : std::string(), c.expected) << c.name;
}

// The zone is on the default layer, so a mask of bit 13 alone leaves it out even when triggers are
// asked for: layer and trigger filters must both let a collider through. The ray of length 8 ends
// at y = 2, still 0.5 above the car, and passes through the zone because that case ignores
// triggers.
INSTANTIATE_TEST_SUITE_P(
    Masks, RayMaskTest,
    ::testing::Values(MaskCase{"default", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Car",
                               Physics::kInfinity},
                      MaskCase{"ground only", 1 << 13, QueryTriggerInteraction::UseGlobal, "Ground", Physics::kInfinity},
                      MaskCase{"triggers asked for", Physics::AllLayers, QueryTriggerInteraction::Collide, "Zone",
                               Physics::kInfinity},
                      MaskCase{"triggers on a masked layer", 1 << 13, QueryTriggerInteraction::Collide, "Ground",
                               Physics::kInfinity},
                      MaskCase{"too short", Physics::AllLayers, QueryTriggerInteraction::Ignore, "", 8.0f},
                      MaskCase{"nothing on the mask", 1 << 20, QueryTriggerInteraction::Collide, "", Physics::kInfinity}),
    [](const ::testing::TestParamInfo<MaskCase>& i) {
        // GoogleTest takes only letters, digits and underscores in these names, so "ground only"
        // becomes "ground_only". The case names must stay distinct after this change.
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(QueryTest, TheGlobalTriggerSettingDecidesForUseGlobal) {
    Physics::set_queriesHitTriggers(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), zone);
    // An explicit Ignore outweighs the global setting: the ray may hit something, but not the
    // zone.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore) &&
                 hit.collider->gameObject() == zone);
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirstAndRaysFromInsideSkipTheirStart) {
    const auto hits = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject()->name());
    // From y = 10 the tops are 5, 8.5 and 10 away, in this order.
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Car", "Ground"}));
    RaycastHit hit;
    // The car's box spans y 0.5 to 1.5 and holds the start, so it is not reported and the ground
    // below is the first hit.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit));  // from the car's middle
    EXPECT_EQ(hit.collider->gameObject(), ground);
}

TEST_F(QueryTest, QueriesSeeMovedObjectsAfterTheStepOrAnExplicitSync) {
    car->transform()->set_position({50, 1, 0});
    RaycastHit hit;
    // Only the transform has moved so far; the physics world still has the car at x = 0.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), car);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), ground);
}

TEST_F(QueryTest, OverlapSphereBoundsAndClosestPoint) {
    // The sphere spans y 1.3 to 2.3: it dips into the car's top at 1.5 and stays below the zone's
    // underside at 3.
    auto found = Physics::OverlapSphere({0, 1.8f, 0}, 0.5f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), car);
    // Raised to span y 2.8 to 3.8, the sphere clears the car and reaches only the zone, so the
    // count depends on the trigger argument alone.
    EXPECT_EQ(Physics::OverlapSphere({0, 3.3f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Collide).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 3.3f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
    const Bounds b = car->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);
    // The car is 2 wide, so from x = 5 the nearest point is on its face at x = 1. A point already
    // inside the box comes back as it is, not pushed out to the surface.
    const Vector3 p = car->GetComponent<BoxCollider>()->ClosestPoint({5, 1, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    const Vector3 inside = car->GetComponent<BoxCollider>()->ClosestPoint({0.5f, 1, 0});
    EXPECT_NEAR(inside.x, 0.5f, 1e-4f);
}

TEST_F(QueryTest, ScaledAndOffsetCollidersFollowTheirTransform) {
    auto* post = GameObject::Create("Post");
    post->transform()->set_position({10, 0, 0});
    // The scale applies to the collider's offset as well as its size: a centre 1 above the object
    // ends up 2 above it, and a height of 2 becomes 4.
    post->transform()->set_localScale({2, 2, 2});
    auto* cap = post->AddComponent<CapsuleCollider>();
    cap->center = {0, 1, 0};
    cap->radius = 0.25f;
    cap->height = 2.0f;
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);  // centre at 2, half height 2
    // At y = 2 the ray passes between the car's top at 1.5 and the zone's underside at 3, and
    // meets the straight side of the capsule, where its full radius counts.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {1, 0, 0}, hit, 100, 1 << 0));
    EXPECT_NEAR(hit.point.x, 9.5f, 1e-3f);  // radius 0.25 scaled by 2
}

TEST_F(QueryTest, AMeshColliderFromBoxesIsHitFromOutside) {
    auto* ramp = GameObject::Create("Block");
    ramp->transform()->set_position({20, 0, 0});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // The box is given in the object's own space: a cube of side 2 standing on y = 0. With the
    // object at x = 20 it spans x 19 to 21, so the ray from the side stops at 19.
    mesh->boxes = {MeshBox{{0, 1, 0}, {2, 2, 2}}};
    mesh->MarkMeshChanged();
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({10, 1, 0}, {1, 0, 0}, hit, 100, 1 << 0));
    EXPECT_NEAR(hit.point.x, 19.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// Scaled after it was built, a mesh collider is built again at its new scale, triangles and boxes alike.
TEST_F(QueryTest, AMeshColliderScaledAfterItWasBuiltTakesItsNewSize) {
    auto* tri = GameObject::Create("Plate");
    tri->transform()->set_position({40, 0, 0});
    auto* plate = tri->AddComponent<MeshCollider>();
    // A flat square at y = 1, spanning x 39 to 41 in the world. Both triangles are wound so that
    // (b - a) x (c - a) points up, towards the rays.
    plate->vertices = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}};
    plate->triangles = {0, 2, 1, 0, 3, 2};
    plate->MarkMeshChanged();
    auto* block = GameObject::Create("Block");
    block->transform()->set_position({60, 0, 0});
    auto* boxes = block->AddComponent<MeshCollider>();
    boxes->boxes = {MeshBox{{0, 1, 0}, {2, 2, 2}}};
    boxes->MarkMeshChanged();
    Steps(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({41.5f, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0));  // past the plate's edge
    ASSERT_TRUE(Physics::Raycast({60, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    // Only the scale changes here, with no MarkMeshChanged, so the step itself has to notice it.
    // The plate now reaches x = 42, which puts 41.5 on it, at height 1 * 3 = 3; the block's top
    // goes from 2 to 2 * 2 = 4.
    tri->transform()->set_localScale({2, 3, 2});
    block->transform()->set_localScale({1, 2, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({41.5f, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider, plate);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({60, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

TEST_F(QueryTest, AMeshWithoutTrianglesIsReportedWithItsObject) {
    // Capture begins before the component is added, because the report is expected without any
    // step or sync.
    Debug::StartCapture();
    auto* bad = GameObject::Create("Broken");
    auto* mesh = bad->AddComponent<MeshCollider>();
    EXPECT_EQ(mesh->colliderId(), kInvalidId);
    bool named = false;
    // Other captured lines do no harm: one that holds the quoted object name is enough.
    for (const auto& line : Debug::Captured()) named |= line.message.find("'Broken'") != std::string::npos;
    // EXPECT rather than ASSERT, so that a failure still goes on to StopCapture.
    EXPECT_TRUE(named);
    Debug::StopCapture();
}

}  // namespace
}  // namespace physics_test

// Skid marks: the slip threshold and intensity, section geometry, the ring and which segments it still
// draws, the mesh, and the wheels it hands trails to.
#include "gameplay/control/Skidmarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "engine/models/Mesh.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/WheelSkidmarks.h"
#include "physics/WheelCollider.h"

namespace gameplay_test {
namespace {

class SkidmarksTest : public SceneTest {
protected:
    void SetUp() override {
        Load([this] {
            marksObj = Make("Skidmarks", {3, 0, 0});
            marks = marksObj->AddComponent<game::Skidmarks>();
            GameObject* car = Make("Car", {0, 1, 0});
            car->AddComponent<engine::Rigidbody>()->isKinematic = true;
            wheel = Make("Wheel", {1, 0, 0}, "Untagged", car)->AddComponent<engine::WheelCollider>();
            GameObject* parked = Make("Off", {}, "Untagged", car);
            parked->AddComponent<engine::WheelCollider>()->set_enabled(false);
        });
        engine_.StepFrame();
    }
    engine::Mesh& mesh() { return *marksObj->GetComponent<engine::MeshFilter>()->mesh(); }

    GameObject* marksObj = nullptr;
    game::Skidmarks* marks = nullptr;
    engine::WheelCollider* wheel = nullptr;
};

TEST_F(SkidmarksTest, TheFirstFrameHandsATrailToEveryActiveWheelAndMovesTheMarksToTheOrigin) {
    EXPECT_TRUE(marks->skidmake);
    EXPECT_NE(wheel->GetComponent<game::WheelSkidmarks>(), nullptr);
    EXPECT_EQ(marksObj->transform()->position(), Vector3::zero());
    int handed = 0;
    for (auto* w : engine::FindObjectsOfType<engine::WheelCollider>(true))
        handed += w->GetComponent<game::WheelSkidmarks>() != nullptr;
    EXPECT_EQ(handed, 1);
}

TEST_F(SkidmarksTest, SectionsLinkIntoQuadsWithEdgesAcrossTheTrailAndIntensityAsAlpha) {
    const int first = marks->AddSkidMark({0, 0, 0}, Vector3::up(), 0.205f, -1);
    EXPECT_EQ(first, 0);
    const int second = marks->AddSkidMark({0, 0, 1}, Vector3::up(), 3.0f, first);
    EXPECT_EQ(second, 1);
    const auto& s0 = marks->skidmarks[0];
    const auto& s1 = marks->skidmarks[1];
    EXPECT_FLOAT_EQ(s1.pos.y, 0.02f);
    EXPECT_FLOAT_EQ(s1.intensity, 1.0f);  // clamped
    // Cross(forward, up) is -x: the left edge lies half the mark's width toward -x, and the trail's first
    // section took the same edge direction.
    EXPECT_NEAR(s1.posl.x, -0.1375f, 1e-6f);
    EXPECT_NEAR(s1.posr.x, 0.1375f, 1e-6f);
    EXPECT_NEAR(s0.posl.x, -0.1375f, 1e-6f);
    EXPECT_FLOAT_EQ(s0.tangent.x, -1.0f);
    EXPECT_FLOAT_EQ(s1.tangent.w, 1.0f);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 2}, Vector3::up(), -0.1f, second), -1);
    engine_.StepFrame();
    ASSERT_EQ(mesh().vertexCount(), 4);
    ASSERT_EQ(mesh().triangleCount(), 2);
    EXPECT_EQ(mesh().triangles, (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_FLOAT_EQ(mesh().colors[0].a, 0.205f);
    EXPECT_FLOAT_EQ(mesh().colors[3].a, 1.0f);
    EXPECT_EQ(mesh().uv[1], engine::Vector2(1, 0));
}

TEST_F(SkidmarksTest, TwoSectionsAtOnePlaceCollapseTheirEdgesToTheCentre) {
    const int a = marks->AddSkidMark({5, 0, 5}, Vector3::up(), 0.5f, -1);
    marks->AddSkidMark({5, 0, 5}, Vector3::up(), 0.5f, a);
    EXPECT_EQ(marks->skidmarks[1].posl, marks->skidmarks[1].pos);
    EXPECT_EQ(marks->skidmarks[1].posr, marks->skidmarks[1].pos);
}

TEST_F(SkidmarksTest, TheRingOverwritesTheOldestAndNeverDrawsOrJoinsAnOverwrittenSection) {
    int last = -1;
    for (int i = 0; i < 1025; ++i) last = marks->AddSkidMark({0, 0, i * 0.1f}, Vector3::up(), 0.5f, last);
    EXPECT_EQ(marks->numMarks, 1025);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].pos.z, 102.4f);  // the 1025th took slot 0
    engine_.StepFrame();
    // Sections 1..1024 are live; 1 points at the overwritten 0 and the next, 2, at 1 (not above 1025-1024).
    EXPECT_EQ(mesh().triangleCount(), 2 * 1022);
    // Two rings on, every drawn quad still joins a section to the one before it on the trail.
    for (int i = 1025; i < 2100; ++i) last = marks->AddSkidMark({0, 0, i * 0.1f}, Vector3::up(), 0.5f, last);
    engine_.StepFrame();
    ASSERT_EQ(mesh().triangleCount(), 2 * 1022);
    for (int q = 0; q < mesh().vertexCount() / 4; ++q)
        ASSERT_NEAR(
            mesh().vertices[static_cast<size_t>(q * 4 + 2)].z - mesh().vertices[static_cast<size_t>(q * 4)].z,
            0.1f, 1e-3f)
            << q;
    // A trail whose last section has gone from the ring starts again instead of joining the new one.
    const int joined = marks->AddSkidMark({9, 0, 9}, Vector3::up(), 0.5f, 1);
    EXPECT_EQ(marks->skidmarks[static_cast<size_t>(joined % 1024)].lastIndex, -1);
}

// Trails of several wheels that open and end at random, over several turns of the ring: after every
// frame the mesh is the one a rebuild from nothing gives.
TEST_F(SkidmarksTest, TheMeshKeptFromFrameToFrameIsTheOneAWholeRebuildGives) {
    constexpr int kTrails = 5;
    int last[kTrails];
    std::fill(std::begin(last), std::end(last), -1);
    unsigned seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    engine::MeshFilter* filter = marksObj->GetComponent<engine::MeshFilter>();
    for (int frame = 0; frame < 400; ++frame) {
        for (int t = 0; t < kTrails; ++t) {
            if (next() % 13 == 0) last[t] = -1;  // the trail ends and another opens
            const int sections = static_cast<int>(next() % 4);
            for (int i = 0; i < sections; ++i) {
                const Vector3 pos(static_cast<float>(t * 10) + static_cast<float>(next() % 100) * 0.01f, 0,
                                  static_cast<float>(frame) * 0.3f + static_cast<float>(i) * 0.1f);
                last[t] =
                    marks->AddSkidMark(pos, Vector3::up(), 0.3f + static_cast<float>(t) * 0.1f, last[t]);
            }
        }
        engine_.StepFrame();
        if (frame % 7 != 0) continue;
        const engine::Mesh kept = mesh();
        filter->set_mesh(std::make_unique<engine::Mesh>());
        marks->updated = true;
        engine_.StepFrame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(mesh().vertices, kept.vertices);
        ASSERT_EQ(mesh().normals, kept.normals);
        ASSERT_EQ(mesh().tangents, kept.tangents);
        ASSERT_EQ(mesh().colors, kept.colors);
        ASSERT_EQ(mesh().uv, kept.uv);
        ASSERT_EQ(mesh().triangles, kept.triangles);
    }
    EXPECT_GT(marks->numMarks, 2 * marks->maxMarks);
}

TEST_F(SkidmarksTest, AWheelThatWasDisabledStartsANewTrail) {
    auto* trail = wheel->GetComponent<game::WheelSkidmarks>();
    engine_.StepFrame();
    trail->lastSkidmark = 7;
    trail->set_enabled(false);
    EXPECT_EQ(trail->lastSkidmark, -1);
}

TEST(MeshTest, RefusesTrianglesThatNameMissingVerticesOrAreNotWholeTriangles) {
    engine::Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_EQ(m.triangleCount(), 1);
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.triangleCount(), 0);
}

}  // namespace
}  // namespace gameplay_test

// The 3D frame as read from the models: what is drawn, where it lands on screen, what is left out.
#include "desktop/SceneFrame.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/models/Camera.h"
#include "engine/models/LineRenderer.h"
#include "engine/models/Mesh.h"
#include "engine/models/ParticleSystem.h"
#include "engine/models/Renderer.h"

namespace {

using desktop::Mat4;
using engine::GameObject;
using engine::Vector3;

// Checks what CollectScene gathers from live engine objects, without drawing anything. Load boots
// the engine on a one-scene build list whose loader runs the test's lambda, then steps a frame;
// after that CollectScene fills frame_ for a given aspect ratio. Solid shapes end up in
// frame_.instances, one list per mesh, while lines, particles and run-time meshes end up as
// triangle vertices in frame_.strips. PresentedCamera is also asked directly which camera would be
// shown.
struct Clip {
    float x, y, z, w;
};
// Multiplies the matrix by the column (x, y, z, 1). The division by w is left to the caller, who
// has to look at the sign of w first.
Clip Apply(const Mat4& m, Vector3 p) {
    Clip c{};
    float in[4] = {p.x, p.y, p.z, 1}, out[4];
    for (int r = 0; r < 4; ++r) {
        out[r] = 0;
        for (int k = 0; k < 4; ++k) out[r] += m.at(r, k) * in[k];
    }
    c = {out[0], out[1], out[2], out[3]};
    return c;
}

class SceneFrameTest : public ::testing::Test {
protected:
    void Load(std::function<void()> build) {
        engine::SceneManager::SetBuildList({{"Test", [build](engine::Scene&, std::string*) {
                                                 build();
                                                 return true;
                                             }}});
        ASSERT_TRUE(engine_.Boot(0));
        engine_.StepFrame();
    }
    // Leaves depth at its default; a test that needs another sets it on the component.
    GameObject* Camera(Vector3 at, Vector3 euler) {
        GameObject* g = GameObject::Create("Cam");
        g->transform()->set_position(at);
        g->transform()->set_eulerAngles(euler);
        g->AddComponent<engine::Camera>();
        return g;
    }
    // Leaves mesh at its default, which the tests find in instances[0]. The renderer is returned
    // so that a test can change its mesh, disable it or reach its object.
    engine::Renderer* Box(const std::string& name, Vector3 at, engine::Color c) {
        GameObject* g = GameObject::Create(name);
        g->transform()->set_position(at);
        auto* r = g->AddComponent<engine::Renderer>();
        r->color = c;
        return r;
    }
    engine::Engine engine_;
    desktop::SceneFrame frame_;
};

TEST_F(SceneFrameTest, ARendererInFrontOfTheCameraLandsWhereTheCameraModelPutsIt) {
    engine::Renderer* box = nullptr;
    GameObject* cam = nullptr;
    Load([&] {
        // The camera is off the origin and turned about two axes, so a swapped rotation order or a
        // wrong sign would move the box on screen.
        cam = Camera({0, 2, -10}, {10, 20, 0});
        box = Box("Box", {3, 1, 5}, {1, 0, 0, 1});
    });
    desktop::CollectScene(frame_, 16.0f / 9.0f);
    ASSERT_TRUE(frame_.hasCamera);
    ASSERT_EQ(frame_.instances[0].size(), 1u);
    const desktop::MeshInstance& inst = frame_.instances[0][0];
    EXPECT_EQ(inst.color, (engine::Color{1, 0, 0, 1}));
    // The box's centre through our matrices, against the engine camera's own viewport mapping.
    const Clip c = Apply(frame_.projection * frame_.view * inst.model, {0, 0, 0});
    // A point behind the camera has a negative w, and dividing by it could still give a position
    // that looks on screen.
    ASSERT_GT(c.w, 0.0f);
    const Vector3 vp = cam->GetComponent<engine::Camera>()->WorldToViewportPoint({3, 1, 5});
    // Clip space runs from -1 to 1 and the viewport from 0 to 1, so the centre, 0, becomes 0 * 0.5
    // + 0.5 = 0.5.
    EXPECT_NEAR(c.x / c.w * 0.5f + 0.5f, vp.x, 1e-4f);
    EXPECT_NEAR(c.y / c.w * 0.5f + 0.5f, vp.y, 1e-4f);
    // Strictly between -1 and 1 means between the near and far planes.
    EXPECT_GT(c.z / c.w, -1.0f);
    EXPECT_LT(c.z / c.w, 1.0f);
    (void)box;
}

TEST_F(SceneFrameTest, InactiveDisabledBehindAndTransparentRenderersAreNotDrawn) {
    Load([&] {
        // An unturned camera looks along +z, so z 10 is in view and z -10 is behind it.
        Camera({0, 0, 0}, {0, 0, 0});
        Box("Shown", {0, 0, 10}, {1, 1, 1, 1});
        Box("Off", {0, 0, 10}, {1, 1, 1, 1})->gameObject()->SetActive(false);
        Box("Disabled", {0, 0, 10}, {1, 1, 1, 1})->set_enabled(false);
        Box("Behind", {0, 0, -10}, {1, 1, 1, 1});
        Box("Clear", {0, 0, 10}, {1, 1, 1, 0});
    });
    desktop::CollectScene(frame_, 1.0f);
    // Five boxes were made, and each but "Shown" has a single reason to be left out.
    EXPECT_EQ(frame_.instanceCount(), 1u);
}

TEST_F(SceneFrameTest, MeshNamesPickTheirBatch) {
    Load([&] {
        Camera({0, 0, 0}, {0, 0, 0});
        Box("Cube", {0, 0, 10}, {1, 1, 1, 1});
        Box("Cyl", {1, 0, 10}, {1, 1, 1, 1})->mesh = "cylinder";
        Box("Ball", {2, 0, 10}, {1, 1, 1, 1})->mesh = "sphere";
        Box("Ball2", {-2, 0, 10}, {1, 1, 1, 1})->mesh = "sphere";
    });
    desktop::CollectScene(frame_, 1.0f);
    // The lists are indexed by mesh: 0 is the default that "Cube" keeps, 1 the cylinder, 2 the
    // sphere.
    EXPECT_EQ(frame_.instances[0].size(), 1u);
    EXPECT_EQ(frame_.instances[1].size(), 1u);
    EXPECT_EQ(frame_.instances[2].size(), 2u);
}

TEST_F(SceneFrameTest, NoCameraDrawsNoWorld) {
    Load([&] { Box("Box", {0, 0, 10}, {1, 1, 1, 1}); });
    desktop::CollectScene(frame_, 1.0f);
    EXPECT_FALSE(frame_.hasCamera);
    EXPECT_EQ(frame_.instanceCount(), 0u);
}

TEST_F(SceneFrameTest, TheCameraWithTheGreatestDepthIsShown) {
    GameObject *low = nullptr, *high = nullptr;
    Load([&] {
        // The camera with the greater depth is made first, so picking the newest one would fail
        // here.
        high = Camera({0, 0, 0}, {0, 0, 0});
        low = Camera({5, 0, 0}, {0, 0, 0});
        high->GetComponent<engine::Camera>()->depth = 2;
    });
    EXPECT_EQ(desktop::PresentedCamera(), high->GetComponent<engine::Camera>());
    // No frame is stepped after this, so PresentedCamera has to look at the objects as they are
    // now.
    high->SetActive(false);
    EXPECT_EQ(desktop::PresentedCamera(), low->GetComponent<engine::Camera>());
}

TEST_F(SceneFrameTest, LinesBecomeOneRibbonQuadPerSegmentAndParticlesOneQuadEach) {
    Load([&] {
        // Ten units up and pitched 90 degrees, the camera looks straight down on the line.
        Camera({0, 10, 0}, {90, 0, 0});
        auto* line = GameObject::Create("GPS")->AddComponent<engine::LineRenderer>();
        line->set_positionCount(3);
        line->SetPositions({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}});
        auto* ps = GameObject::Create("Vfx")->AddComponent<engine::ParticleSystem>();
        ps->Emit(4);
    });
    desktop::CollectScene(frame_, 1.0f);
    // Three points make two segments, plus four particles: six quads of two triangles each, 6 * 6
    // = 36 vertices.
    EXPECT_EQ(frame_.strips.size(), (2u + 4u) * 6u);
}

}  // namespace

namespace {
TEST_F(SceneFrameTest, ARunTimeMeshIsDrawnAsItStandsInWorldSpace) {
    engine::MeshFilter* filter = nullptr;
    Load([&] {
        Camera({0, 10, 0}, {90, 0, 0});
        GameObject* g = GameObject::Create("Skids");
        // The vertices below are in the object's own space, so this offset has to be added when
        // they are collected.
        g->transform()->set_position({5, 0, 0});
        filter = g->AddComponent<engine::MeshFilter>();
        auto mesh = std::make_unique<engine::Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        mesh->SetTriangles({0, 1, 2, 2, 1, 3});
        filter->set_mesh(std::move(mesh));
    });
    desktop::CollectScene(frame_, 1.0f);
    // There is one strip vertex per index, not per mesh vertex: the four corners become six
    // entries.
    ASSERT_EQ(frame_.strips.size(), 6u);
    // Entry 1 comes from index 1, the vertex at x 1, moved by the object's 5.
    EXPECT_FLOAT_EQ(frame_.strips[1].x, 6.0f);
    filter->gameObject()->SetActive(false);
    // Collecting into the same frame again must drop what the last call left there.
    desktop::CollectScene(frame_, 1.0f);
    EXPECT_TRUE(frame_.strips.empty());
}
}  // namespace

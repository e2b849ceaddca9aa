#pragma once
// What the 3D pass draws this frame, read from the engine's models and nothing else: the camera, the
// sun, every visible renderer as an instance of its mesh, line renderers and particles as
// camera-facing strips. Plain data, so tests and benchmarks can look at it without a window.
#include <array>
#include <vector>

#include "desktop/Matrix.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}

namespace desktop {

enum class MeshKind { Cube = 0, Cylinder = 1, Sphere = 2 };
constexpr int kMeshKinds = 3;

struct MeshInstance {
    Mat4 model;
    engine::Color color;
};

struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
};

struct SceneFrame {
    bool hasCamera = false;
    Mat4 view, projection;
    engine::Vector3 cameraPosition;
    // Towards the light, in world space.
    engine::Vector3 toLight{0.3f, 0.8f, -0.5f};
    engine::Color lightColor{1, 1, 1, 1};
    engine::Color ambient{0.38f, 0.40f, 0.45f, 1};
    engine::Color sky{0.52f, 0.70f, 0.90f, 1};
    std::array<std::vector<MeshInstance>, kMeshKinds> instances;
    // Triangles, unlit: line renderers and particle billboards.
    std::vector<ColorVertex> strips;

    void Clear();
    size_t instanceCount() const;
};

// The camera the window shows: the enabled camera on an active object with the greatest depth,
// the last enabled winning a tie; nullptr when there is none.
engine::Camera* PresentedCamera();
// Fills `out` for a viewport of the given aspect (width over height).
void CollectScene(SceneFrame& out, float aspect);
MeshKind MeshKindOf(const std::string& name);

}  // namespace desktop

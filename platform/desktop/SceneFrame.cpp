/*
 * Gathers the engine's current scene into plain draw data. CollectScene picks the camera first, as
 * the view, the culling and the camera-facing strips all depend on it, then sets the light.
 * Renderers become instances sorted into lists by mesh kind, while lines, particles and run-time
 * meshes are turned into world-space triangles that share the one strips list.
 */
#include "desktop/SceneFrame.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/models/Camera.h"
#include "engine/models/Light.h"
#include "engine/models/LineRenderer.h"
#include "engine/models/Mesh.h"
#include "engine/models/ParticleSystem.h"
#include "engine/models/Renderer.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vector3;

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vector3 Normalized(Vector3 v) {
    const float l = Length(v);
    // A vector too short to have a direction becomes zero, which AddLine tests for.
    return l > 1e-6f ? v * (1.0f / l) : Vector3{0, 0, 0};
}

void PushVertex(std::vector<ColorVertex>& out, Vector3 p, Color c) {
    out.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}
// Two triangles, abc and acd. Colour ca goes to a and d, cb to b and c, so the blend runs from
// edge ad to edge bc.
void PushQuad(std::vector<ColorVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb) {
    PushVertex(out, a, ca);
    PushVertex(out, b, cb);
    PushVertex(out, c, cb);
    PushVertex(out, a, ca);
    PushVertex(out, c, cb);
    PushVertex(out, d, ca);
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Each segment a flat ribbon turned towards the camera.
void AddLine(SceneFrame& out, const engine::LineRenderer& line) {
    const auto& pts = line.positions();
    const int n = static_cast<int>(pts.size());
    if (n < 2) return;
    const engine::Transform* t = line.transform();
    auto world = [&](int i) {
        return line.useWorldSpace ? pts[static_cast<size_t>(i)]
                                  : t->TransformPoint(pts[static_cast<size_t>(i)]);
    };
    // A loop has one more segment, from the last point back to the first, reached by the modulo
    // below. Four points give 4 segments in a loop and 3 otherwise.
    const int segments = line.loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Vector3 a = world(i), b = world((i + 1) % n);
        // Width and colour blend by segment index, not by distance: with 4 segments, the second
        // runs from 0.25 to 0.5 however long it is.
        const float ta = static_cast<float>(i) / static_cast<float>(segments);
        const float tb = static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 dir = b - a;
        Vector3 side = Normalized(Cross(dir, out.cameraPosition - a));
        // Happens when the segment has no length or points straight at the camera; the x axis then
        // stands in so the ribbon keeps a width.
        if (Length(side) == 0) side = Vector3{1, 0, 0};
        const float wa = (line.startWidth + (line.endWidth - line.startWidth) * ta) * 0.5f;
        const float wb = (line.startWidth + (line.endWidth - line.startWidth) * tb) * 0.5f;
        PushQuad(out.strips, a - side * wa, b - side * wb, b + side * wb, a + side * wa,
                 Lerp(line.startColor, line.endColor, ta), Lerp(line.startColor, line.endColor, tb));
    }
}

// The model keeps how many particles live, not where: they are scattered about the emitter by a
// fixed pattern, rising with their speed, so a playing system looks alive and the picture repeats.
void AddParticles(SceneFrame& out, const engine::ParticleSystem& ps, Vector3 camRight, Vector3 camUp) {
    const int count = ps.particleCount();
    if (count <= 0) return;
    const Vector3 origin = ps.transform()->position();
    const float size = ps.main.startSize * 0.5f;
    // The start speed sets the radius of the disc, held between 0.5 and 4: a speed of 5 gives 1.5.
    const float reach = std::fmax(0.5f, std::fmin(ps.main.startSpeed * 0.3f, 4.0f));
    // At most 200 quads per system, whatever its count.
    const int shown = count < 200 ? count : 200;
    for (int i = 0; i < shown; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;  // golden angle
        // The square root spreads the points evenly over the disc's area; a plain ratio would
        // crowd them at the centre. The index also picks one of seven heights, from 0.2 to 1.1
        // above the emitter.
        const float r = reach * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(shown));
        const Vector3 c =
            origin + Vector3{std::cos(a) * r, 0.2f + 0.15f * static_cast<float>(i % 7), std::sin(a) * r};
        PushQuad(out.strips, c - camRight * size - camUp * size, c + camRight * size - camUp * size,
                 c + camRight * size + camUp * size, c - camRight * size + camUp * size, ps.main.startColor,
                 ps.main.startColor);
    }
}

// A mesh built at run time (skid marks) as it stands: its triangles in world space, in its vertex
// colours (a tyre's dark grey without them).
void AddMesh(SceneFrame& out, const engine::MeshFilter& filter) {
    const engine::Mesh* m = filter.mesh();
    if (!m) return;
    const engine::Transform* t = filter.transform();
    // Colours count only when there is one per vertex, which also keeps the colour lookup below in
    // range.
    const bool colored = m->colors.size() == m->vertices.size();
    const Color tyre{0.08f, 0.08f, 0.08f, 0.85f};
    const int n = m->vertexCount();
    auto valid = [n](int v) { return v >= 0 && v < n; };
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
        const int* tri = &m->triangles[i];
        // A bad index drops its own triangle and leaves the rest of the mesh to be drawn.
        if (!valid(tri[0]) || !valid(tri[1]) || !valid(tri[2])) continue;
        for (int k = 0; k < 3; ++k) {
            const size_t v = static_cast<size_t>(tri[k]);
            PushVertex(out.strips, t->TransformPoint(m->vertices[v]), colored ? m->colors[v] : tyre);
        }
    }
}

}  // namespace

void SceneFrame::Clear() {
    hasCamera = false;
    // Emptying the lists keeps their memory, so a frame reused every time need not allocate again.
    // Matrices and light values stay as they were, so check hasCamera before using them.
    for (auto& v : instances) v.clear();
    strips.clear();
}

size_t SceneFrame::instanceCount() const {
    size_t n = 0;
    for (auto& v : instances) n += v.size();
    return n;
}

MeshKind MeshKindOf(const std::string& name) {
    if (name == "cylinder") return MeshKind::Cylinder;
    if (name == "sphere") return MeshKind::Sphere;
    // Unknown names, the empty one included, are drawn as cubes.
    return MeshKind::Cube;
}

engine::Camera* PresentedCamera() {
    engine::Camera* best = nullptr;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

void CollectScene(SceneFrame& out, float aspect) {
    out.Clear();
    engine::Camera* cam = PresentedCamera();
    // Without a camera the frame stays empty, with hasCamera false.
    if (!cam) return;
    const engine::Transform* ct = cam->transform();
    out.hasCamera = true;
    out.cameraPosition = ct->position();
    out.view = Mat4::View(out.cameraPosition, ct->rotation());
    out.projection = Mat4::Perspective(cam->fieldOfView, aspect, cam->nearClipPlane, cam->farClipPlane);
    const Vector3 camRight = ct->right(), camUp = ct->up();

    bool sun = false;
    for (engine::Light* l : engine::FindObjectsOfType<engine::Light>()) {
        // The first active directional light found becomes the sun; further ones and other light
        // types are passed over.
        if (sun || !l->isActiveAndEnabled() || l->type != engine::LightType::Directional) continue;
        sun = true;
        // The light shines along its forward, so the direction towards it is the opposite.
        out.toLight = l->transform()->forward() * -1.0f;
        out.lightColor =
            Color{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    }
    if (!sun) {
        out.toLight = Normalized(Vector3{0.3f, 0.8f, -0.5f});
        out.lightColor = Color{0.9f, 0.9f, 0.9f, 1};
    }

    for (engine::Renderer* r : engine::FindObjectsOfType<engine::Renderer>()) {
        // Fully transparent renderers are left out, and so are those already marked for
        // destruction.
        if (!r->isActiveAndEnabled() || r->IsDestroyRequested() || r->color.a <= 0.0f) continue;
        // Only renderers are culled here; the lines, particles and meshes below are added wherever
        // they are.
        if (!cam->InFrustum(r->bounds())) continue;
        const engine::Transform* t = r->transform();
        const Vector3 s = t->lossyScale();
        // The renderer's centre is a local offset, so it goes through the transform, and its size
        // multiplies the world scale: scale 2 with size 3 gives 6.
        const Mat4 model = Mat4::TRS(t->TransformPoint(r->center), t->rotation(),
                                     Vector3{s.x * r->size.x, s.y * r->size.y, s.z * r->size.z});
        // The enum value is the list index, so MeshKind must stay in step with kMeshKinds.
        out.instances[static_cast<size_t>(MeshKindOf(r->mesh))].push_back({model, r->color});
    }
    for (engine::LineRenderer* l : engine::FindObjectsOfType<engine::LineRenderer>())
        if (l->isActiveAndEnabled()) AddLine(out, *l);
    for (engine::ParticleSystem* p : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (p->isActiveAndEnabled()) AddParticles(out, *p, camRight, camUp);
    for (engine::MeshFilter* f : engine::FindObjectsOfType<engine::MeshFilter>())
        if (f->isActiveAndEnabled()) AddMesh(out, *f);
}

}  // namespace desktop

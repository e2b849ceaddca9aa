#include "gameplay/control/Skidmarks.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/models/Mesh.h"
#include "gameplay/control/WheelSkidmarks.h"
#include "physics/WheelCollider.h"

namespace game {

using engine::Vector3;
using engine::Vector4;

void Skidmarks::Reflect(engine::TypeBuilder<Skidmarks>& t) {
    t.Field("maxMarks", &Skidmarks::maxMarks)
        .Field("markWidth", &Skidmarks::markWidth)
        .Field("groundOffset", &Skidmarks::groundOffset)
        .Field("minDistance", &Skidmarks::minDistance)
        .Field("numMarks", &Skidmarks::numMarks)
        .Field("skidmake", &Skidmarks::skidmake);
}
ENGINE_REGISTER_COMPONENT(Skidmarks);

void Skidmarks::Awake() {
    if (maxMarks < 1) maxMarks = 1;
    skidmarks.assign(static_cast<std::size_t>(maxMarks), markSection{});
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    if (!filter->mesh()) filter->set_mesh(std::make_unique<engine::Mesh>());
}

// The mesh is built in world coordinates.
void Skidmarks::Start() {
    if (transform()->position() != Vector3::zero()) transform()->set_position(Vector3::zero());
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    if (intensity > 1.0f) intensity = 1.0f;
    if (intensity < 0.0f) return -1;
    // A previous section that is gone from the ring (or is the slot about to be written) cannot be joined:
    // the trail starts again here.
    if (lastIndex != -1 && (lastIndex < 0 || lastIndex >= numMarks || lastIndex <= numMarks - maxMarks))
        lastIndex = -1;
    markSection& s = skidmarks[static_cast<std::size_t>(numMarks % maxMarks)];
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& last = skidmarks[static_cast<std::size_t>(lastIndex % maxMarks)];
        Vector3 x = Vector3::Cross(s.pos - last.pos, normal);
        x = x.magnitude() > 0.00001f ? x / x.magnitude() : Vector3::zero();
        const Vector3 half = x * (markWidth * 0.5f);
        s.posl = s.pos + half;
        s.posr = s.pos - half;
        s.tangent = Vector4(x.x, x.y, x.z, 1.0f);
        if (last.lastIndex == -1) {
            last.tangent = s.tangent;
            last.posl = last.pos + half;
            last.posr = last.pos - half;
        }
    }
    updated = true;
    return numMarks++;
}

void Skidmarks::LateUpdate() {
    if (!skidmake) {
        for (engine::WheelCollider* wheel : engine::FindObjectsOfType<engine::WheelCollider>())
            if (wheel->isActiveAndEnabled()) wheel->gameObject()->AddComponent<WheelSkidmarks>();
        skidmake = true;
    }
    if (!updated) return;
    updated = false;
    Rebuild();
}

void Skidmarks::Rebuild() {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
    if (!mesh) return;
    mesh->Clear();
    const int live = numMarks < maxMarks ? numMarks : maxMarks;
    int segments = 0;
    for (int j = 0; j < live; ++j) {
        const markSection& s = skidmarks[static_cast<std::size_t>(j)];
        if (s.lastIndex != -1 && s.lastIndex > numMarks - maxMarks) ++segments;
    }
    const auto n = static_cast<std::size_t>(segments) * 4;
    mesh->vertices.reserve(n);
    mesh->normals.reserve(n);
    mesh->tangents.reserve(n);
    mesh->colors.reserve(n);
    mesh->uv.reserve(n);
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(segments) * 6);
    for (int j = 0; j < live; ++j) {
        const markSection& s = skidmarks[static_cast<std::size_t>(j)];
        if (s.lastIndex == -1 || s.lastIndex <= numMarks - maxMarks) continue;
        const markSection& p = skidmarks[static_cast<std::size_t>(s.lastIndex % maxMarks)];
        const int k = mesh->vertexCount();
        mesh->vertices.insert(mesh->vertices.end(), {p.posl, p.posr, s.posl, s.posr});
        mesh->normals.insert(mesh->normals.end(), {p.normal, p.normal, s.normal, s.normal});
        mesh->tangents.insert(mesh->tangents.end(), {p.tangent, p.tangent, s.tangent, s.tangent});
        mesh->colors.insert(mesh->colors.end(),
                            {engine::Color(0, 0, 0, p.intensity), engine::Color(0, 0, 0, p.intensity),
                             engine::Color(0, 0, 0, s.intensity), engine::Color(0, 0, 0, s.intensity)});
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        triangles.insert(triangles.end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
    }
    mesh->SetTriangles(std::move(triangles));
}

}  // namespace game

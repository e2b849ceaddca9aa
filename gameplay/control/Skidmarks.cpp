#include "gameplay/control/Skidmarks.h"

#include <algorithm>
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
    dirty_.assign(static_cast<std::size_t>(maxMarks), 1);
    quadSlot_.clear();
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
    const std::size_t slot = static_cast<std::size_t>(numMarks % maxMarks);
    markSection& s = skidmarks[slot];
    dirty_[slot] = 1;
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
            dirty_[static_cast<std::size_t>(lastIndex % maxMarks)] = 1;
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
    const int live = numMarks < maxMarks ? numMarks : maxMarks;
    const int oldest = numMarks - maxMarks;  // a previous section numbered at or below it has gone
    std::size_t segments = 0;
    for (int j = 0; j < live; ++j) {
        const int last = skidmarks[static_cast<std::size_t>(j)].lastIndex;
        segments += last != -1 && last > oldest;
    }
    // Sized to the live segments and written in place: the arrays keep their storage from frame to frame,
    // and the uvs and triangles of a quad depend only on its place, so only new places get them.
    const std::size_t ready = std::min(mesh->uv.size() / 4, mesh->triangles.size() / 6);
    // A mesh other than the one last built, or one changed since, is built whole.
    if (builtMesh_ != mesh || mesh->vertices.size() != quadSlot_.size() * 4) quadSlot_.clear();
    builtMesh_ = mesh;
    mesh->vertices.resize(segments * 4);
    mesh->normals.resize(segments * 4);
    mesh->tangents.resize(segments * 4);
    mesh->colors.resize(segments * 4);
    mesh->uv.resize(segments * 4);
    mesh->triangles.resize(segments * 6);
    for (std::size_t q = ready; q < segments; ++q) {
        const std::size_t v = q * 4;
        mesh->uv[v] = {0, 0};
        mesh->uv[v + 1] = {1, 0};
        mesh->uv[v + 2] = {0, 1};
        mesh->uv[v + 3] = {1, 1};
        const int b = static_cast<int>(v);
        int* t = &mesh->triangles[q * 6];
        t[0] = b;
        t[1] = b + 2;
        t[2] = b + 1;
        t[3] = b + 2;
        t[4] = b + 3;
        t[5] = b + 1;
    }
    // A live previous section lies within one ring of the newest, so its slot follows from one division.
    const int wrap = (numMarks / maxMarks) * maxMarks;
    // A quad built last time from the same slot, with neither of its sections touched since, is
    // already in place: in a full ring only the quads around the newest sections move.
    const std::size_t kept = std::min(quadSlot_.size(), segments);
    quadSlot_.resize(segments, -1);
    engine::Vector3* vertices = mesh->vertices.data();
    engine::Vector3* normals = mesh->normals.data();
    engine::Vector4* tangents = mesh->tangents.data();
    engine::Color* colors = mesh->colors.data();
    std::size_t k = 0;
    for (int j = 0; j < live; ++j) {
        const markSection& s = skidmarks[static_cast<std::size_t>(j)];
        if (s.lastIndex == -1 || s.lastIndex <= oldest) continue;
        const int slot = s.lastIndex >= wrap ? s.lastIndex - wrap : s.lastIndex - wrap + maxMarks;
        const std::size_t q = k++;
        if (q < kept && quadSlot_[q] == j && !dirty_[static_cast<std::size_t>(j)] &&
            !dirty_[static_cast<std::size_t>(slot)])
            continue;
        quadSlot_[q] = j;
        const markSection& p = skidmarks[static_cast<std::size_t>(slot)];
        const std::size_t v = q * 4;
        vertices[v] = p.posl;
        vertices[v + 1] = p.posr;
        vertices[v + 2] = s.posl;
        vertices[v + 3] = s.posr;
        normals[v] = normals[v + 1] = p.normal;
        normals[v + 2] = normals[v + 3] = s.normal;
        tangents[v] = tangents[v + 1] = p.tangent;
        tangents[v + 2] = tangents[v + 3] = s.tangent;
        colors[v] = colors[v + 1] = engine::Color(0, 0, 0, p.intensity);
        colors[v + 2] = colors[v + 3] = engine::Color(0, 0, 0, s.intensity);
    }
    std::fill(dirty_.begin(), dirty_.end(), static_cast<unsigned char>(0));
}

}  // namespace game

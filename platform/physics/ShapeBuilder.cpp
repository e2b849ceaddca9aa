/*
 * Turns a collider description into a Bullet shape, together with its volume, its inertia per unit
 * mass and its place in the parent frame. Sizes are made positive and given a lower bound before a
 * box, sphere or capsule is built, while meshes become either a triangle mesh or a convex hull.
 * The second half of the job is the bodies' compound, which keeps its local box between calls and
 * refreshes it when the margin, the box or the child revision changes.
 */
#include "physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/BulletConvert.h"

namespace engine::physics_detail {

namespace {

// Lower bound for sizes. It keeps volumes above zero, which CapsuleInertia relies on when it
// divides by the volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kPi = 3.14159265f;
constexpr btScalar kBoxMargin = 0.04f;
constexpr btScalar kHullMargin = 0.01f;

btVector3 BoxInertia(const btVector3& half) {
    // The solid box formula takes full edges: half extents (1, 2, 3) give edges 2, 4, 6 and an x
    // inertia of (16 + 36) / 12, about 4.33.
    const btScalar x = 2 * half.x(), y = 2 * half.y(), z = 2 * half.z();
    return btVector3(y * y + z * z, x * x + z * z, x * x + y * y) / 12;
}

// Capsule about its own axis (index axis), per unit mass: cylinder plus two hemispheres.
btVector3 CapsuleInertia(float r, float cyl, int axis, float& volume) {
    const float vc = kPi * r * r * cyl;
    const float vs = 4.0f / 3.0f * kPi * r * r * r;
    volume = vc + vs;
    // The unit mass is split by volume between the cylinder and the two caps, which together make
    // one sphere.
    const float mc = vc / volume, ms = vs / volume;
    const float along = mc * r * r / 2 + ms * 2 * r * r / 5;
    // The cyl terms account for the caps sitting away from the middle. With cyl = 0 both values
    // fall to 2/5 r², a plain sphere.
    const float across = mc * (r * r / 4 + cyl * cyl / 12) +
                         ms * (2 * r * r / 5 + cyl * cyl / 4 + 3 * cyl * r / 8);
    btVector3 i(across, across, across);
    i[axis] = along;
    return i;
}

bool BuildMesh(const ColliderDesc& d, bool allowConcave, BuiltShape& out) {
    if (d.vertices.empty()) return false;
    // Starts inside out, so the first vertex sets both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const Vector3& v : d.vertices) {
        lo.setMin(ToBt(v));
        hi.setMax(ToBt(v));
    }
    const btVector3 half = ((hi - lo) * 0.5f).absolute();
    // Volume and inertia are those of the bounding box, not of the mesh itself. A flat mesh would
    // have volume 0, hence the floor.
    out.volume = std::max(8 * half.x() * half.y() * half.z(), kMinExtent * kMinExtent * kMinExtent);
    out.unitInertia = BoxInertia(half);
    if (allowConcave && !d.convex) {
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        const std::size_t n = d.vertices.size();
        // Leftover indices that do not fill a triple are ignored: 7 indices give 2 triangles.
        for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
            const std::uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
            // A triangle naming a vertex that does not exist is left out; the build fails only
            // when no triangle remains.
            if (a >= n || b >= n || c >= n) continue;
            mesh->addTriangle(ToBt(d.vertices[a]), ToBt(d.vertices[b]), ToBt(d.vertices[c]), true);
        }
        if (mesh->getNumTriangles() == 0) return false;
        // The shape refers to the triangle data without owning it, so out.mesh must live as long
        // as out.shape. Moving the pointer does not move the data.
        out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
        out.mesh = std::move(mesh);
        return true;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once for all points instead of
    // once per point.
    for (const Vector3& v : d.vertices) hull->addPoint(ToBt(v), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    out.shape = std::move(hull);
    return true;
}

}  // namespace

void BodyShape::Keep() const {
    // As Bullet's compound computes them on every call.
    half_ = btScalar(0.5) * (m_localAabbMax - m_localAabbMin);
    centre_ = btScalar(0.5) * (m_localAabbMax + m_localAabbMin);
    // Without children the local box holds no usable corners, so the compound counts as a point at
    // its origin, plus margin.
    if (m_children.size() == 0) {
        half_.setValue(0, 0, 0);
        centre_.setValue(0, 0, 0);
    }
    half_ += btVector3(m_collisionMargin, m_collisionMargin, m_collisionMargin);
    centred_ = centre_.x() == 0 && centre_.y() == 0 && centre_.z() == 0;
    keptRevision_ = m_updateRevision;
}

void BodyShape::recalculateLocalAabb() {
    btCompoundShape::recalculateLocalAabb();
    Keep();
}

void BodyShape::setMargin(btScalar margin) {
    btCompoundShape::setMargin(margin);
    // A new margin does not change the revision getAabb compares, so the kept extents have to be
    // refreshed here.
    Keep();
}

void BodyShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    if (keptRevision_ != m_updateRevision) Keep();
    const btMatrix3x3 absBasis = t.getBasis().absolute();
    // Each world axis takes the half extents weighted by the absolute basis row: (1, 2, 3) turned
    // a quarter about z gives (2, 1, 3).
    const btVector3 extent = half_.dot3(absBasis[0], absBasis[1], absBasis[2]);
    // A finite extent means a finite basis (every half extent is positive or zero, and inf * 0 is NaN), so
    // turning the zero centre gives a signed zero; added to the origin it changes at most the sign of a zero
    // coordinate, which a positive extent then takes away.
    const btScalar inf = std::numeric_limits<btScalar>::infinity();
    if (centred_ && extent.x() > 0 && extent.y() > 0 && extent.z() > 0 && extent.x() < inf &&
        extent.y() < inf && extent.z() < inf) {
        aabbMin = t.getOrigin() - extent;
        aabbMax = t.getOrigin() + extent;
        return;
    }
    const btVector3 c = t(centre_);
    aabbMin = c - extent;
    aabbMax = c + extent;
}

// When this returns false, out must not be used: a mesh that fails late has already set its volume
// but has no shape.
bool ShapeBuilder::Build(const ColliderDesc& d, bool allowConcave, BuiltShape& out) {
    out = BuiltShape{};
    switch (d.shape) {
        case ColliderShape::Box: {
            const btVector3 half = (ToBt(d.size) * 0.5f).absolute();
            const btVector3 h(std::max(half.x(), kMinExtent), std::max(half.y(), kMinExtent),
                              std::max(half.z(), kMinExtent));
            auto box = std::make_unique<btBoxShape>(h);
            // The margin sits inside the box; thin boxes need a thinner one to keep their size.
            box->setMargin(std::min(kBoxMargin, h[h.minAxis()] * 0.5f));
            out.shape = std::move(box);
            out.volume = 8 * h.x() * h.y() * h.z();
            out.unitInertia = BoxInertia(h);
            break;
        }
        case ColliderShape::Sphere: {
            const float r = std::max(std::fabs(d.radius), kMinExtent);
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.0f / 3.0f * kPi * r * r * r;
            const float i = 0.4f * r * r;
            out.unitInertia = btVector3(i, i, i);
            break;
        }
        case ColliderShape::Capsule: {
            const float r = std::max(std::fabs(d.radius), kMinExtent);
            // The height includes both caps: height 2 with radius 0.5 leaves a cylinder of 1, and
            // a height below the diameter leaves 0, a sphere.
            const float cyl = std::max(std::fabs(d.height) - 2 * r, 0.0f);
            // 0, 1 and 2 stand for x, y and z; other values go to the nearer end, so the index
            // into the inertia vector stays valid.
            const int axis = std::clamp(d.direction, 0, 2);
            if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            out.unitInertia = CapsuleInertia(r, cyl, axis, out.volume);
            break;
        }
        case ColliderShape::Mesh:
            if (!BuildMesh(d, allowConcave, out)) return false;
            break;
    }
    // The centre offset is applied within the collider's own frame, so the collider's rotation
    // turns it too.
    out.local = ToBt(d.position, d.rotation) * btTransform(btQuaternion::getIdentity(), ToBt(d.center));
    return true;
}

}  // namespace engine::physics_detail

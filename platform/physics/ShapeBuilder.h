#pragma once
// Bullet shapes for collider descriptions, with the volume and inertia the body's mass is spread by.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>

#include "physics/PhysicsTypes.h"

namespace engine::physics_detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // triangle meshes keep their data here
    btTransform local = btTransform::getIdentity();  // shape frame in the collider's parent frame
    float volume = 0.0f;
    btVector3 unitInertia{0, 0, 0};  // principal, per unit mass, about the shape frame's origin
};

// The compound every moving body holds its solid colliders in. The broadphase asks for its box twice a step;
// ours keeps the local box's half extents (margin added) and centre from when they last changed, and skips
// turning a centre of exactly zero, which only ever adds a zero to the origin: the box comes out in the same
// bits as Bullet's compound gives it. Made in slabs (BodyObjects.cpp).
class BodyShape final : public btCompoundShape {
public:
    BodyShape() : btCompoundShape(true, 0) { Keep(); }
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void recalculateLocalAabb() override;
    void setMargin(btScalar margin) override;

    static void* operator new(std::size_t size);
    static void operator delete(void* p);

private:
    // Adding or removing a child changes the local box and the revision, without recalculateLocalAabb.
    void Keep() const;

    mutable btVector3 half_{0, 0, 0};
    mutable btVector3 centre_{0, 0, 0};
    mutable int keptRevision_ = 0;
    mutable bool centred_ = false;
};

class ShapeBuilder {
public:
    // allowConcave: a mesh stays a triangle mesh (static bodies); otherwise it becomes its convex hull.
    // Returns false for a mesh without usable triangles or vertices.
    static bool Build(const ColliderDesc& desc, bool allowConcave, BuiltShape& out);
};

}  // namespace engine::physics_detail

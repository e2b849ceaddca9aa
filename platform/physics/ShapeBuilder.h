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
// ours reads the local box and margin straight from the compound instead of through virtual calls, in the
// same operations and order, so the box comes out in the same bits. Made in slabs (BodyObjects.cpp).
class BodyShape final : public btCompoundShape {
public:
    BodyShape() : btCompoundShape(true, 0) {}
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;

    static void* operator new(std::size_t size);
    static void operator delete(void* p);
};

class ShapeBuilder {
public:
    // allowConcave: a mesh stays a triangle mesh (static bodies); otherwise it becomes its convex hull.
    // Returns false for a mesh without usable triangles or vertices.
    static bool Build(const ColliderDesc& desc, bool allowConcave, BuiltShape& out);
};

}  // namespace engine::physics_detail

#pragma once
// The Bullet objects each moving body owns, its compound and its rigid body, are cut from slabs: a step
// walks all of them once, and made one after another they sit side by side in memory.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::physics_detail {

// plain: Bullet's own classes, each from the heap, as a world made them before the slabs (for comparisons).
std::unique_ptr<btCompoundShape> MakeBodyShape(bool plain);
std::unique_ptr<btRigidBody> MakeRigidBody(const btRigidBody::btRigidBodyConstructionInfo& info, bool plain);

}  // namespace engine::physics_detail

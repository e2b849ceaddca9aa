/*
 * Makes the compound shape and rigid body of a body, either as Bullet's plain classes or as types
 * whose own operator new and delete use slab pools. Callers hold Bullet base pointers in both
 * cases; the virtual destructors lead each delete to the matching operator, so the two kinds can
 * be mixed.
 */
#include "physics/BodyObjects.h"

#include "physics/PhysicsWorld.h"
#include "physics/ShapeBuilder.h"
#include "physics/SlabPool.h"
#include "physics/WorldState.h"

namespace engine {

namespace physics_detail {

namespace {

constexpr std::size_t kSlotsPerSlab = 64;

class SlabRigidBody final : public btRigidBody {
public:
    using btRigidBody::btRigidBody;
    static void* operator new(std::size_t size);
    static void operator delete(void* p);
};

// Never destroyed: a world may outlive static destruction.
SlabPool& RigidBodySlabs() {
    static SlabPool* pool = new SlabPool(sizeof(SlabRigidBody), kSlotsPerSlab);
    return *pool;
}

void* SlabRigidBody::operator new(std::size_t size) {
    // Slots have one fixed size, so a larger request fails like any failed allocation.
    if (size > RigidBodySlabs().SlotSize()) throw std::bad_alloc();
    return RigidBodySlabs().Allocate();
}
void SlabRigidBody::operator delete(void* p) { RigidBodySlabs().Free(p); }

SlabPool& BodyShapeSlabs() {
    static SlabPool* pool = new SlabPool(sizeof(BodyShape), kSlotsPerSlab);
    return *pool;
}

}  // namespace

void* BodyShape::operator new(std::size_t size) {
    if (size > BodyShapeSlabs().SlotSize()) throw std::bad_alloc();
    return BodyShapeSlabs().Allocate();
}
void BodyShape::operator delete(void* p) { BodyShapeSlabs().Free(p); }

std::unique_ptr<btCompoundShape> MakeBodyShape(bool plain) {
    // The arguments turn on Bullet's dynamic AABB tree over the children and reserve no room for
    // them in advance.
    if (plain) return std::make_unique<btCompoundShape>(true, 0);
    return std::make_unique<BodyShape>();
}

std::unique_ptr<btRigidBody> MakeRigidBody(const btRigidBody::btRigidBodyConstructionInfo& info, bool plain) {
    if (plain) return std::make_unique<btRigidBody>(info);
    return std::make_unique<SlabRigidBody>(info);
}

}  // namespace physics_detail

// Only stores the choice; no existing body is rebuilt here.
void PhysicsWorld::SetPlainBodyObjects(bool plain) { s_->plainBodyObjects = plain; }

}  // namespace engine

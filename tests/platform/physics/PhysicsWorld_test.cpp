/*
 * Checks that the handles of a PhysicsWorld cannot be mixed up or outlive what they name. At
 * compile time, body, collider and wheel ids must not convert to one another or fit one another's
 * calls. At run time, destroying a body must end its collider and wheel too.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "physics/PhysicsWorld.h"

namespace physics_test {
namespace {

using namespace engine;

// An id of one kind is refused where another kind is meant, at compile time.
static_assert(!std::is_convertible_v<BodyId, ColliderId>);
static_assert(!std::is_convertible_v<ColliderId, WheelId>);
static_assert(!std::is_convertible_v<WheelId, BodyId>);
static_assert(!std::is_convertible_v<std::uint32_t, BodyId>);
// Inside a template, a call that does not compile makes the requires-expression false instead of
// breaking the build, so a refusal can be asserted.
template <class Id>
constexpr bool kTakenAsCollider = requires(PhysicsWorld& w, Id id) { w.DestroyCollider(id); };
template <class Id>
constexpr bool kTakenAsBody = requires(PhysicsWorld& w, Id id) { w.GetMass(id); };
template <class Id>
constexpr bool kTakenAsWheel = requires(PhysicsWorld& w, Id id) { w.GetRpm(id); };
static_assert(kTakenAsBody<BodyId> && kTakenAsCollider<ColliderId> && kTakenAsWheel<WheelId>);
static_assert(!kTakenAsCollider<BodyId> && !kTakenAsCollider<WheelId> && !kTakenAsCollider<std::uint32_t>);
static_assert(!kTakenAsBody<ColliderId> && !kTakenAsBody<WheelId>);
static_assert(!kTakenAsWheel<BodyId> && !kTakenAsWheel<ColliderId>);

TEST(PhysicsWorldHandles, ADestroyedBodysHandlesStayInvalidAndAreNeverReused) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody({});
    ColliderDesc box;
    const ColliderId collider = world.CreateCollider(body, box);
    const WheelId wheel = world.CreateWheel(body, {});
    ASSERT_TRUE(body.IsValid() && collider.IsValid() && wheel.IsValid());
    EXPECT_EQ(world.GetColliderBody(collider), body);

    world.DestroyBody(body);
    EXPECT_FALSE(world.IsValidBody(body));
    EXPECT_FALSE(world.IsValidCollider(collider));
    EXPECT_FALSE(world.IsValidWheel(wheel));
    EXPECT_EQ(world.GetMass(body), 0.0f);  // calls on a stale handle do nothing

    // The new body is made while the old id is free; reusing that id would bring the stale handle
    // back to life.
    const BodyId next = world.CreateBody({});
    EXPECT_NE(next, body);
    EXPECT_FALSE(world.IsValidBody(body));
    // A collider can stand without a body, but not on a destroyed one; a wheel needs a live body.
    EXPECT_EQ(world.CreateCollider(body, box), kInvalidId);
    EXPECT_EQ(world.CreateWheel(kNoBody, {}), kInvalidId);
}

}  // namespace
}  // namespace physics_test

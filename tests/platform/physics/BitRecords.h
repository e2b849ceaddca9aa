#pragma once
// What the bit-for-bit comparisons record: floats as their bits, vectors and rotations word by word, a world
// body's readable state, what a world wheel's ray found, and a step's contact events with their points.
#include <bit>
#include <cstdint>
#include <vector>

#include "physics/PhysicsWorld.h"

namespace physics_test {

inline std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

inline void Push(std::vector<std::uint32_t>& out, const engine::Vector3& v) {
    out.insert(out.end(), {Bits(v.x), Bits(v.y), Bits(v.z)});
}
inline void Push(std::vector<std::uint32_t>& out, const engine::Quaternion& q) {
    out.insert(out.end(), {Bits(q.x), Bits(q.y), Bits(q.z), Bits(q.w)});
}

// Whether a world body is valid, its pose and velocities, whether it sleeps, its awake pose (and whether it
// gave one) and whether it was awake after the step.
inline void PushBody(std::vector<std::uint32_t>& out, const engine::PhysicsWorld& world,
                     engine::BodyId body) {
    out.push_back(world.IsValidBody(body));
    Push(out, world.GetPosition(body));
    Push(out, world.GetRotation(body));
    Push(out, world.GetVelocity(body));
    Push(out, world.GetAngularVelocity(body));
    engine::Vector3 ap;
    engine::Quaternion aq;
    out.push_back(world.IsSleeping(body) * 2u + world.GetAwakePose(body, ap, aq) * 4u +
                  world.AwakeAfterStep(body));
    Push(out, ap);
    Push(out, aq);
}

// A world wheel's rpm, whether it is grounded, and its ground hit.
inline void PushWheelHit(std::vector<std::uint32_t>& out, const engine::PhysicsWorld& world,
                         engine::WheelId wheel) {
    out.insert(out.end(), {Bits(world.GetRpm(wheel)), world.IsGrounded(wheel) ? 1u : 0u});
    engine::WheelGroundHit hit;
    if (!world.GetGroundHit(wheel, hit)) return;
    out.push_back(hit.collider.value);
    for (const engine::Vector3& v : {hit.point, hit.normal, hit.forwardDir, hit.sidewaysDir}) Push(out, v);
    out.insert(out.end(), {Bits(hit.force), Bits(hit.forwardSlip), Bits(hit.sidewaysSlip)});
}

// Every contact event of the last step, in the world's order, with each of its contact points.
inline void PushEvents(std::vector<std::uint32_t>& out, const engine::PhysicsWorld& world) {
    for (const engine::ContactEvent& e : world.Events()) {
        out.insert(out.end(), {static_cast<std::uint32_t>(e.type), e.colliderA.value, e.colliderB.value,
                               e.bodyA.value, e.bodyB.value, e.contactCount});
        Push(out, e.relativeVelocity);
        Push(out, e.impulse);
        for (const engine::ContactPoint& c : world.ContactsOf(e)) {
            Push(out, c.point);
            Push(out, c.normal);
            out.push_back(Bits(c.separation));
        }
    }
}

}  // namespace physics_test

#pragma once
// What the bit-for-bit comparisons record: floats as their bits, vectors and rotations word by word, and
// what a world wheel's ray found.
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

}  // namespace physics_test

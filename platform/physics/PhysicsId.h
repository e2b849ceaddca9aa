#pragma once
// Handles of the physics world, one type per kind: a body id cannot be passed where a collider or a wheel is
// meant. The value 0 is no object; handles are never reused within a world, so a stale one stays invalid
// instead of aliasing a new object.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>

namespace engine {

// The "no object" handle, which compares equal to the empty handle of every kind.
struct NullPhysicsId {
    friend std::ostream& operator<<(std::ostream& os, NullPhysicsId) { return os << "none"; }
};
inline constexpr NullPhysicsId kInvalidId{};

template <class Kind>
struct PhysicsId {
    std::uint32_t value = 0;

    constexpr PhysicsId() = default;
    constexpr explicit PhysicsId(std::uint32_t v) : value(v) {}
    constexpr PhysicsId(NullPhysicsId) {}

    constexpr bool IsValid() const { return value != 0; }
    friend constexpr bool operator==(PhysicsId, PhysicsId) = default;
    friend constexpr auto operator<=>(PhysicsId, PhysicsId) = default;
    friend constexpr bool operator==(PhysicsId a, NullPhysicsId) { return a.value == 0; }
    friend std::ostream& operator<<(std::ostream& os, PhysicsId id) { return os << Kind::kName << '#' << id.value; }
};

struct BodyKind {
    static constexpr const char* kName = "body";
};
struct ColliderKind {
    static constexpr const char* kName = "collider";
};
struct WheelKind {
    static constexpr const char* kName = "wheel";
};

using BodyId = PhysicsId<BodyKind>;
using ColliderId = PhysicsId<ColliderKind>;
using WheelId = PhysicsId<WheelKind>;

// A collider created on kNoBody is a world-static collider of its own.
inline constexpr BodyId kNoBody{};

}  // namespace engine

template <class Kind>
struct std::hash<engine::PhysicsId<Kind>> {
    std::size_t operator()(engine::PhysicsId<Kind> id) const noexcept { return std::hash<std::uint32_t>{}(id.value); }
};

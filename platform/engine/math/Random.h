#pragma once
// The engine's global seeded random numbers, and GUIDs.
//
// NOT thread-safe: call from the main (game) thread only. There is no locking; another thread must not
// call any function here (not even Guid::NewGuid) while the game runs.
//
// The generator is xoshiro128** (Blackman & Vigna), seeded through splitmix64, implemented here with integer
// arithmetic only, so a seeded sequence is the same on every platform, compiler and standard library.
// The float results use only exact conversions, + - * / and sqrt (no std::*_distribution, no sin/cos), so
// they match too on IEEE-754 targets: Random.cpp turns FMA contraction off for GCC and Clang (ARM64 and
// FMA-capable x86 would otherwise fuse a*b+c). Building it with -ffast-math would break this.
//
// Before any InitState the state is seeded from std::random_device, as the engine seeds at start-up.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Random {
public:
    // A complete snapshot: the Random stream and the Guid stream (both re-seeded by InitState, so restoring a
    // snapshot after a temporary InitState also stops the GUIDs from repeating an earlier seeded run).
    struct State {
        std::uint32_t s[4];
        std::uint32_t guid[4];
        friend bool operator==(const State&, const State&) = default;
    };

    // Seeds both the Random and the Guid streams; the same seed gives the same sequences.
    static void InitState(int seed);
    static State GetState();
    static void SetState(const State& state);

    // In [0, 1], both ends included (24-bit resolution).
    static float value();
    // In [min, max], both ends included; min > max is allowed (the result lies between them).
    static float Range(float min, float max);
    // In [min, max): never max. Range(n, n) == n. When max < min the result lies in (max, min].
    static int Range(int min, int max);

    // Uniform in the ball / on the sphere / in the disc of radius 1.
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    // Uniformly distributed rotation (unit quaternion).
    static Quaternion rotation();

    // Raw 32 random bits from the Random stream.
    static std::uint32_t NextUInt();
};

// Version-4 style GUID text, from its own stream (see Random). Unique within one run; note that a game that
// calls Random::InitState with a fixed seed gets the same GUIDs on every run: do not persist GUIDs made
// under a fixed seed alongside ones from another run.
class Guid {
public:
    // 36 characters: 32 lower-case hex digits in groups 8-4-4-4-12 joined by '-', e.g.
    // "3f2b8c1e-9a4d-4e7b-8c2a-1b3c5d7e9f01" (version nibble 4, variant bits 10).
    static std::string NewGuid();
    // True for text of exactly that shape (any version; either case of hex digits).
    static bool IsWellFormed(std::string_view text);
};

}  // namespace engine

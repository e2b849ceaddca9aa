// Bit-identical floats on every target (see Random.h): no a*b+c fused into one FMA rounding. Set before the
// includes, and the float arithmetic below is kept in this file's own functions rather than shared inline
// helpers (the linker may pick an inline copy compiled elsewhere without these settings).
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#include "engine/math/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace engine {

namespace {

// xoshiro128** 1.1 (public-domain algorithm by David Blackman and Sebastiano Vigna).
struct Xoshiro128 {
    std::uint32_t s[4];

    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t Next() {
        const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Four words from the splitmix sequence; never the all-zero state, on which xoshiro would stay stuck.
void Fill(std::uint32_t (&s)[4], std::uint64_t& sm) {
    do {
        const std::uint64_t a = SplitMix64(sm), b = SplitMix64(sm);
        s[0] = static_cast<std::uint32_t>(a);
        s[1] = static_cast<std::uint32_t>(a >> 32);
        s[2] = static_cast<std::uint32_t>(b);
        s[3] = static_cast<std::uint32_t>(b >> 32);
    } while ((s[0] | s[1] | s[2] | s[3]) == 0);
}

bool AllZero(const std::uint32_t (&s)[4]) { return (s[0] | s[1] | s[2] | s[3]) == 0; }

// Main thread only (see Random.h): plain globals, constant-initialised.
constinit Xoshiro128 g_random{};
constinit Xoshiro128 g_guid{};
constinit bool g_seeded = false;

void Seed(std::uint64_t seed) {
    std::uint64_t sm = seed;
    Fill(g_random.s, sm);
    Fill(g_guid.s, sm);
    g_seeded = true;
}

void EnsureSeeded() {
    if (g_seeded) return;
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) * 31u;
    try {
        std::random_device rd;
        seed ^= (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    } catch (...) {
        // No entropy device: the clocks alone will do.
    }
    Seed(seed);
}

std::uint32_t NextRandom() {
    EnsureSeeded();
    return g_random.Next();
}

// Uniform in [0, range) for range >= 1, without modulo bias (Lemire's multiply-and-reject).
std::uint32_t Bounded(std::uint32_t range) {
    std::uint64_t m = static_cast<std::uint64_t>(NextRandom()) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextRandom()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

// In [-1, 1].
float Signed() { return Random::value() * 2.0f - 1.0f; }

float SumOfSquares(float a, float b) { return a * a + b * b; }
float SumOfSquares(float a, float b, float c) { return a * a + b * b + c * c; }

}  // namespace

void Random::InitState(int seed) { Seed(static_cast<std::uint32_t>(seed)); }

Random::State Random::GetState() {
    EnsureSeeded();
    State st{};
    for (int i = 0; i < 4; ++i) {
        st.s[i] = g_random.s[i];
        st.guid[i] = g_guid.s[i];
    }
    return st;
}

void Random::SetState(const State& st) {
    EnsureSeeded();
    for (int i = 0; i < 4; ++i) {
        g_random.s[i] = st.s[i];
        g_guid.s[i] = st.guid[i];
    }
    // An all-zero stream (e.g. a value-initialised State) would only ever give zeros: seed it instead.
    std::uint64_t sm = 0;
    if (AllZero(g_random.s)) Fill(g_random.s, sm);
    if (AllZero(g_guid.s)) Fill(g_guid.s, sm);
}

std::uint32_t Random::NextUInt() { return NextRandom(); }

float Random::value() {
    // 24 bits, k / (2^24 - 1): exact in float, 0 and 1 both reachable.
    return static_cast<float>(NextRandom() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = value();
    const float r = min * (1.0f - t) + max * t;  // exactly min at t = 0 and max at t = 1
    return min <= max ? Mathf::Clamp(r, min, max) : Mathf::Clamp(r, max, min);
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (max > min) {
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Bounded(span));
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(static_cast<std::int64_t>(min) - Bounded(span));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const float x = Signed(), y = Signed(), z = Signed();
        if (SumOfSquares(x, y, z) <= 1.0f) return {x, y, z};
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const float x = Signed(), y = Signed(), z = Signed();
        const float r2 = SumOfSquares(x, y, z);
        if (r2 <= 1.0f && r2 > 1e-4f) {
            const float r = std::sqrt(r2);
            return {x / r, y / r, z / r};
        }
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const float x = Signed(), y = Signed();
        if (SumOfSquares(x, y) <= 1.0f) return {x, y};
    }
}

Quaternion Random::rotation() {
    // Marsaglia (1972): two points in the unit disc give a uniform point on the 3-sphere.
    float x1, x2, s1;
    do {
        x1 = Signed();
        x2 = Signed();
        s1 = SumOfSquares(x1, x2);
    } while (s1 >= 1.0f);
    float x3, x4, s2;
    do {
        x3 = Signed();
        x4 = Signed();
        s2 = SumOfSquares(x3, x4);
    } while (s2 >= 1.0f || s2 == 0.0f);
    const float k = std::sqrt((1.0f - s1) / s2);
    return {x1, x2, x3 * k, x4 * k};  // unit up to rounding
}

std::string Guid::NewGuid() {
    EnsureSeeded();
    std::uint8_t bytes[16];
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t w = g_guid.Next();
        for (int j = 0; j < 4; ++j) bytes[i * 4 + j] = static_cast<std::uint8_t>(w >> (8 * j));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

bool Guid::IsWellFormed(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace engine

#pragma once
// Deterministic random numbers for the stand-ins: the same seed and the same calls give the same
// answers on every machine (no reliance on the standard library's distributions). Not thread-safe.
#include <chrono>
#include <cstdint>

namespace platform {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // True with probability p (p <= 0 never, p >= 1 always).
    bool Chance(double p) { return p >= 1.0 || (p > 0.0 && Unit() < p); }
    // In [lo, hi]; lo when hi <= lo.
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    double Between(double lo, double hi) { return hi <= lo ? lo : lo + (hi - lo) * Unit(); }
    std::chrono::milliseconds Between(std::chrono::milliseconds lo, std::chrono::milliseconds hi) {
        return std::chrono::milliseconds(Between(static_cast<std::int64_t>(lo.count()),
                                                 static_cast<std::int64_t>(hi.count())));
    }

private:
    std::uint64_t state_;
};

}  // namespace platform

// Random and Guid: seeded repeatability (bit-exact, pinned by golden values from an independent reference
// implementation of splitmix64 + xoshiro128**), ranges and their bounds, distributions, GUID format.
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// Modular inverse of an odd number mod 2^32 (Newton's iteration).
constexpr std::uint32_t InverseOdd(std::uint32_t a) {
    // An odd number times itself is 1 mod 8, so starting from a already gives three correct low
    // bits.
    std::uint32_t x = a;
    // Each step doubles the number of correct low bits: 3, 6, 12, 24, then past 32. For a = 5 the
    // first step gives 5 * (2 - 25) = -115, and 5 * -115 = -575, which is 1 mod 64. Unsigned
    // wrap-around supplies the mod 2^32.
    for (int i = 0; i < 5; ++i) x *= 2u - a * x;
    return x;
}
// k must be 1 to 31, since k = 0 would shift by the full 32 bits, which is undefined.
constexpr std::uint32_t Rotr(std::uint32_t x, int k) { return (x >> k) | (x << (32 - k)); }

// A state whose next Random::NextUInt() is `out` (xoshiro128**'s output depends on s[1] only).
Random::State StateYielding(std::uint32_t out) {
    // Starting from the current state keeps the GUID words as they are.
    Random::State st = Random::GetState();
    // These words do not affect the next output, but being nonzero they keep the state from being
    // all zero when out is 0.
    st.s[0] = 1, st.s[2] = 2, st.s[3] = 3;
    // Undoes the output step rotl(s[1] * 5, 7) * 9 from the outside in: divide by 9, rotate back
    // by 7, divide by 5. The divisions are multiplications by modular inverses, so they are exact
    // for any out.
    st.s[1] = Rotr(out * InverseOdd(9u), 7) * InverseOdd(5u);
    return st;
}

TEST(Random, SeedingIsPinnedToTheReference) {
    Random::InitState(0);
    const Random::State s0 = Random::GetState();
    // splitmix64 from 0: e220a8397b1dcdaf 6e789e6aa1b965f4 | 06c45d188009454f f88bb8a8724c81ec
    EXPECT_EQ(s0.s[0], 0x7b1dcdafu);
    // Each 64-bit output fills two words, low half first. The first two outputs seed s and the
    // next two seed guid.
    EXPECT_EQ(s0.s[1], 0xe220a839u);
    EXPECT_EQ(s0.s[2], 0xa1b965f4u);
    EXPECT_EQ(s0.s[3], 0x6e789e6au);
    EXPECT_EQ(s0.guid[0], 0x8009454fu);
    EXPECT_EQ(s0.guid[3], 0xf88bb8a8u);
    const std::uint32_t expected0[] = {0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405, 0x5c95a8da};
    for (std::uint32_t e : expected0) EXPECT_EQ(Random::NextUInt(), e);
    // This is the first GUID of seed 0 even though five numbers were drawn before it, because
    // GUIDs come from their own stream.
    EXPECT_EQ(Guid::NewGuid(), "909c2e42-fbf2-4264-98d0-18feada41fc3");

    Random::InitState(42);
    const std::uint32_t expected42[] = {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6, 0xa66be2a9};
    for (std::uint32_t e : expected42) EXPECT_EQ(Random::NextUInt(), e);
    EXPECT_EQ(Guid::NewGuid(), "422715be-e941-4c07-8f37-d7fe0f834fee");

    // Negative seeds are their 32-bit pattern.
    Random::InitState(-1);
    EXPECT_EQ(Random::GetState().s[0], 0xaff181c0u);

    // value() is the top 24 bits over 2^24 - 1.
    Random::InitState(0);
    // The first raw word is 0xdec9045d, so this is 14600452 / 16777215, about 0.870.
    EXPECT_EQ(Random::value(), static_cast<float>(0xdec9045du >> 8) / 16777215.0f);
}

TEST(Random, SameSeedSameSequence) {
    // Mixes the generators in one sequence, so a method that consumed a different number of raw
    // draws on the second run would shift everything after it.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(Random::value());
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            const Vector3 v = Random::insideUnitSphere();
            out.insert(out.end(), {v.x, v.y, v.z});
            const Vector3 s = Random::onUnitSphere();
            out.insert(out.end(), {s.x, s.y, s.z});
            const Vector2 c = Random::insideUnitCircle();
            out.insert(out.end(), {c.x, c.y});
            const Quaternion q = Random::rotation();
            out.insert(out.end(), {q.x, q.y, q.z, q.w});
        }
        return out;
    };
    Random::InitState(1234);
    const auto a = draw();
    Random::InitState(1234);
    const auto b = draw();
    Random::InitState(1235);
    const auto c = draw();
    // The sizes must match before the loop indexes b by a's length.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;  // bit-identical
    EXPECT_NE(a, c);
}

TEST(Random, StateSaveAndRestore) {
    Random::InitState(99);
    // Moves off the freshly seeded state, so that the save happens mid-stream.
    Random::value();
    const Random::State saved = Random::GetState();
    const float v1 = Random::value();
    const int i1 = Random::Range(0, 1 << 30);
    const std::string g1 = Guid::NewGuid();
    Random::InitState(5);  // a temporary reseed elsewhere...
    Random::value();
    Random::SetState(saved);  // ...and back: both streams continue as before
    EXPECT_EQ(Random::value(), v1);
    EXPECT_EQ(Random::Range(0, 1 << 30), i1);
    EXPECT_EQ(Guid::NewGuid(), g1);
    // Reading the state must not advance it, or two reads in a row would differ.
    EXPECT_EQ(Random::GetState(), Random::GetState());

    // A value-initialised State does not leave a stuck all-zero generator.
    Random::SetState(Random::State{});
    // xoshiro maps an all-zero state to itself, so a stuck generator would leave a single value in
    // this set.
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 10; ++i) seen.insert(Random::NextUInt());
    EXPECT_GT(seen.size(), 5u);
}

TEST(Random, IntRangeExcludesUpperBoundAndCoversAll) {
    Random::InitState(7);
    std::map<int, int> counts;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++counts[v];
    }
    // The map only holds values that were drawn, so the loop below would not notice one that never
    // came up.
    ASSERT_EQ(counts.size(), 10u);
    // The standard deviation of each count is about 95, so the 700 margin is over seven deviations
    // wide.
    for (const auto& [value, n] : counts) {  // roughly uniform: expected 10000 each
        EXPECT_GT(n, 9300) << value;
        EXPECT_LT(n, 10700) << value;
    }

    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        // A range across zero would expose rounding towards zero, which favours 0 over its
        // neighbours.
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));

    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(3, 4), 3);
}

TEST(Random, IntRangeEdgeCases) {
    Random::InitState(11);
    EXPECT_EQ(Random::Range(0, 0), 0);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-7, -7), -7);
    // max < min: the mirror rule, values in (max, min].
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        // The first argument stays inclusive and the second exclusive, so 5 can come out and 0
        // cannot.
        const int v = Random::Range(5, 0);
        ASSERT_GT(v, 0);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    // The widest spans do not overflow.
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, which fits in 32 unsigned bits but not in an int.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
        const int w = Random::Range(INT_MAX, INT_MIN);
        ASSERT_GT(w, INT_MIN);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIncludesBothBounds) {
    Random::InitState(3);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(-2.5f, 7.25f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.25f);
        const float rev = Random::Range(1.0f, -1.0f);
        ASSERT_GE(rev, -1.0f);
        ASSERT_LE(rev, 1.0f);
    }
    // The mean of 100000 uniform draws has a standard deviation of about 0.0009, far inside the
    // tolerance.
    EXPECT_NEAR(sum / 100000.0, 0.5, 0.01);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);

    // Force the extreme raw draws: the bounds themselves come out, exactly.
    Random::SetState(StateYielding(0xFFFFFFFFu));
    EXPECT_EQ(Random::value(), 1.0f);
    Random::SetState(StateYielding(0x000000FFu));
    EXPECT_EQ(Random::value(), 0.0f);
    // The pairs include bounds that plain min + t * (max - min) can miss. For -1e6 and 1e-3 the
    // difference rounds to 1e6 in float, so t = 1 would give 0 instead of 1e-3. The last pair is
    // reversed.
    const float mins[] = {-2.5f, 0.1f, -1e6f, 3.0f};
    const float maxs[] = {7.25f, 0.3f, 1e-3f, -4.0f};
    for (int i = 0; i < 4; ++i) {
        // Every draw advances the generator, so the state is forced again before each call.
        Random::SetState(StateYielding(0xFFFFFFFFu));
        EXPECT_EQ(Random::Range(mins[i], maxs[i]), maxs[i]);
        Random::SetState(StateYielding(0u));
        EXPECT_EQ(Random::Range(mins[i], maxs[i]), mins[i]);
    }
}

TEST(Random, GeometricDistributions) {
    Random::InitState(21);
    Vector3 sumInside, sumOn;
    Vector2 sumCircle;
    int farInside = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vector3 in = Random::insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        // A radius r encloses r^3 of the volume. Picking the radius uniformly would put only about
        // 21% of the points out here instead of half.
        farInside += in.magnitude() > 0.7937f ? 1 : 0;  // half the volume lies beyond cbrt(1/2)
        sumInside += in;
        const Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-6f);
        sumOn += on;
        const Vector2 c = Random::insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        sumCircle += c;
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // For an even spread the vectors cancel, leaving a mean length around 1 / sqrt(20000), about
    // 0.007. A bias towards one side would show up as a longer mean.
    EXPECT_LT((sumInside / n).magnitude(), 0.03f);
    EXPECT_LT((sumOn / n).magnitude(), 0.03f);
    EXPECT_LT((sumCircle / n).magnitude(), 0.03f);
    EXPECT_NEAR(farInside / static_cast<double>(n), 0.5, 0.02);

    // Random rotations spread forward over the whole sphere.
    Vector3 sumForward;
    // Unit length alone says nothing about how rotations are spread, so this turns a fixed axis
    // and checks that the results cancel out.
    for (int i = 0; i < n; ++i) sumForward += Random::rotation() * Vector3::forward();
    EXPECT_LT((sumForward / n).magnitude(), 0.03f);
}

TEST(Guid, Format) {
    Random::InitState(8);
    // 8-4-4-4-12 lower-case hex digits.
    auto shaped = [](const std::string& g) {
        for (size_t i = 0; i < g.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            const char c = g[i];
            if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        }
        return true;
    };
    for (int i = 0; i < 1000; ++i) {
        const std::string g = Guid::NewGuid();
        ASSERT_EQ(g.size(), 36u);
        ASSERT_TRUE(shaped(g)) << g;
        ASSERT_EQ(g[14], '4') << g;                                          // version 4
        // The top two bits of this digit are 10, which leaves binary 1000 to 1011, that is 8, 9, a
        // or b.
        ASSERT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;  // variant 10xx
        ASSERT_TRUE(Guid::IsWellFormed(g));
    }
    EXPECT_FALSE(Guid::IsWellFormed("not-a-guid"));
    // One digit short, at 35 characters. The next two keep the length at 36 and break one
    // character each: the last dash, then the final digit.
    EXPECT_FALSE(Guid::IsWellFormed("909c2e42-fbf2-4264-98d0-18feada41fc"));
    EXPECT_FALSE(Guid::IsWellFormed("909c2e42-fbf2-4264-98d0x18feada41fc3"));
    EXPECT_FALSE(Guid::IsWellFormed("909c2e42-fbf2-4264-98d0-18feada41fcg"));
    // Upper case is accepted on input, although NewGuid produces lower case.
    EXPECT_TRUE(Guid::IsWellFormed("909C2E42-FBF2-4264-98D0-18FEADA41FC3"));
}

TEST(Guid, UniqueOverTenThousand) {
    Random::InitState(9);
    std::unordered_set<std::string> seen;
    // The set drops duplicates, so a single repeated GUID would make its size fall short.
    for (int i = 0; i < 10000; ++i) seen.insert(Guid::NewGuid());
    EXPECT_EQ(seen.size(), 10000u);
}

TEST(Guid, RepeatableUnderSeedAndIndependentOfRandomDraws) {
    Random::InitState(77);
    std::vector<std::string> a;
    for (int i = 0; i < 5; ++i) a.push_back(Guid::NewGuid());
    Random::InitState(77);
    std::vector<std::string> b;
    for (int i = 0; i < 5; ++i) {
        Random::value();  // draws on the Random stream do not shift the GUIDs
        Random::Range(0, 10);
        b.push_back(Guid::NewGuid());
    }
    EXPECT_EQ(a, b);
    Random::InitState(78);
    // Compares first GUID with first GUID, so only the seed differs.
    EXPECT_NE(Guid::NewGuid(), a[0]);
}

}  // namespace
}  // namespace engine

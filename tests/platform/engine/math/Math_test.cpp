// Mathf, vectors, quaternions, colors and geometry: the engine's conventions (left-handed, Y up, Z forward,
// degrees) and its numeric rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
namespace {

// Checks each component on its own and prints both whole vectors on failure. The arguments are
// copied first, so an expression with side effects runs once, and the do/while makes the macro a
// single statement that fits under an if without braces.
#define EXPECT_VEC3_NEAR(a, b, tol)                                            \
    do {                                                                       \
        const Vector3 a_ = (a), b_ = (b);                                      \
        EXPECT_NEAR(a_.x, b_.x, tol) << #a " = " << a_ << ", " #b " = " << b_; \
        EXPECT_NEAR(a_.y, b_.y, tol) << #a " = " << a_ << ", " #b " = " << b_; \
        EXPECT_NEAR(a_.z, b_.z, tol) << #a " = " << a_ << ", " #b " = " << b_; \
    } while (0)

// How far apart two rotations are, in degrees: the largest turn between where they send each basis vector
// (chord-based, so it stays precise for tiny angles, unlike Quaternion::Angle, which reads 0 below ~0.16).
float RotationErrorDeg(const Quaternion& a, const Quaternion& b) {
    // Comparing where vectors land, rather than the four components, makes q and -q count as
    // equal.
    float worst = 0.0f;
    // One vector is not enough: a turn about the up axis leaves up where it is, and only right and
    // forward show the difference.
    for (const Vector3& v : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        // Two unit vectors an angle t apart have a chord of 2 * sin(t / 2). For 90 degrees the
        // chord is 1.4142, its half 0.7071, the arcsine 45 degrees, and doubled that is 90 again.
        const float chord = ((a * v) - (b * v)).magnitude();
        // The Min keeps the argument of asin within its domain: for opposite vectors rounding can
        // push chord / 2 just above 1, and asin would return NaN.
        worst = Mathf::Max(worst, 2.0f * std::asin(Mathf::Min(1.0f, chord / 2.0f)) * Mathf::Rad2Deg);
    }
    return worst;
}

// Rotations are equal up to the sign of the quaternion.
#define EXPECT_SAME_ROTATION(a, b, tolDegrees) \
    EXPECT_LE(RotationErrorDeg((a), (b)), tolDegrees) << #a " = " << (a) << ", " #b " = " << (b)

// Compares entry by entry with an inclusive, absolute tolerance; a tolerance of 0 therefore asks
// for equal values.
bool MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > tol) return false;
    return true;
}

// ======================================================================================================
// Mathf
// ======================================================================================================

TEST(Mathf, Constants) {
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
    // The smallest positive float, a subnormal. It is compared exactly, and the check against 0
    // below would fail if subnormals were flushed to zero.
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
    EXPECT_GT(Mathf::Infinity, 0.0f);
}

TEST(Mathf, AbsSignMinMax) {
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    // Zero counts as positive, and so does negative zero: Sign gives 1 or -1 here, never 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Min(2.0f, -1.0f), -1.0f);
    EXPECT_EQ(Mathf::Max(2.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -2.0f, 7.0f}), -2.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -2.0f, 7.0f}), 7.0f);
    // An empty list gives 0 rather than an error or an infinity, so a caller cannot tell it from a
    // list whose result is 0.
    EXPECT_EQ(Mathf::Min({}), 0.0f);
    EXPECT_EQ(Mathf::Max({}), 0.0f);
    // Integer overloads keep ints; a mixed call picks the float overload instead of being ambiguous.
    static_assert(std::is_same_v<decltype(Mathf::Max(1, 2)), int>);
    // The result type is checked at compile time. If the int overload were picked for a mixed
    // call, the 0.25 in the last check of this test would be cut to 0.
    static_assert(std::is_same_v<decltype(Mathf::Max(1.5f, 0)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
    // Usable in a static_assert, so the int Clamp must stay constexpr.
    static_assert(Mathf::Clamp(5, 0, 3) == 3);
    EXPECT_EQ(Mathf::Max(0.25f, 0), 0.25f);
}

TEST(Mathf, ClampAndLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    // 10 + (20 - 10) * 0.25 = 12.5. The next two calls show t held to [0, 1], so 2 gives the end
    // and -1 the start, while LerpUnclamped carries on to 10 + 10 * 2 = 30.
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // (30 - 10) / (20 - 10) = 2, held to 1.
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends would divide 0 by 0; the result is 0 instead of NaN.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // The step is a distance, not a direction: 3 stays positive and the target decides which way
    // it goes.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // Only 1 is left, less than the step of 3, so the result is the target itself and never a
    // value past it.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times the range of 10.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-6f);
}

TEST(Mathf, RoundsHalfToEven) {
    // A tie goes to the even neighbour, so 2.5 and 1.5 both give 2 while 3.5 gives 4. The usual
    // floor(x + 0.5) would turn 2.5 into 3.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(-3.5f), -4);
    EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);
    EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(-0.5f), 0);
    // These two are the floats right next to 2.5. Only the exact tie follows the even rule; the
    // smallest step to either side rounds to the nearer integer.
    EXPECT_EQ(Mathf::RoundToInt(2.4999998f), 2);
    EXPECT_EQ(Mathf::RoundToInt(2.5000002f), 3);
    EXPECT_EQ(Mathf::RoundToInt(-2.6f), -3);
    EXPECT_EQ(Mathf::RoundToInt(-0.4f), 0);
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(7.5f), 8.0f);
    // 2^24, from where on floats are 2 apart. A rounding that adds 0.5 or passes through a
    // narrower type must still return such values unchanged.
    EXPECT_EQ(Mathf::Round(16777216.0f), 16777216.0f);
    // Floor goes down and Ceil goes up for negative values too, where a plain cast would cut
    // towards zero and give -1 for both.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.999f), 1);
    EXPECT_EQ(Mathf::CeilToInt(1.001f), 2);
    EXPECT_EQ(Mathf::Floor(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::Ceil(0.5f), 1.0f);
    // Out of range saturates; NaN is 0 (no undefined conversion).
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    // A plain cast of an out-of-range float to int is undefined in C++, so the limits have to be
    // applied before converting.
    EXPECT_EQ(Mathf::RoundToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f));
    // The gap is one float step, about 1.2e-7, and the tolerance near 1 is 1e-6. The next line has
    // a gap of 1e-5 and fails.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // With both values near 0 the relative part vanishes and only the floor is left: a gap of
    // 1.4e-45 is below 8 times that.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));      // the floor is Epsilon * 8, not 1e-6
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative: 1e-6 * 1e6 == 1
    // The gap of 2 is above the tolerance of about 1 at this size.
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(-3.0f, -3.0000002f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, -1.0f));
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    // Whole lengths are taken off rounding down: -10 / 360 rounds down to -1, and -10 + 360 = 350.
    // fmod would keep the sign and give -10.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    // A whole multiple gives 0, not the length: the range is [0, length).
    EXPECT_FLOAT_EQ(Mathf::Repeat(720.0f, 360.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(2.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.25f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 2.0f), 0.5f);
    // Rises to the length and falls back, with a period of twice the length. For 3 and length 2
    // that is 2 - |3 - 2| = 1; 5 first wraps to 1 in the period of 4, and is still rising there.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
}

TEST(Mathf, Angles) {
    // 90 - 1080 = -990 wraps to 90: whole turns do not count.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1080.0f, 90.0f), 90.0f);
    // 350 - 10 = 340 is more than half a turn, so 360 comes off and the answer is -20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // Half a turn is reported as +180 whichever side it is reached from, so the range is (-180,
    // 180].
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-90.0f, 90.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(45.0f, 45.0f), 0.0f);
    // The difference of +20 is halved and added to 350. The sum is not wrapped back into [0, 360),
    // so callers can get 360 or more.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);  // the short way, not 180
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The gap of 20 is within the step of 50, so the target comes back as it was passed in: 10,
    // not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
    // v is the velocity SmoothDamp keeps between calls; it is passed by reference and must belong
    // to this one value.
    float v = 0.0f, x = 0.0f;
    float previous = x;
    // 600 steps of 1/60 make 10 seconds, far longer than the smoothing time of 0.3. Each step is
    // checked, so even a brief overshoot or a step back fails.
    for (int i = 0; i < 600; ++i) {
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        EXPECT_LE(x, 10.0f);
        EXPECT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);

    // maxSpeed caps the speed.
    v = 0.0f;
    x = 0.0f;
    // One second in 60 steps at no more than 5 per second can cover 5 at most, with 1 percent of
    // slack for rounding. The lower bound of 4 shows that the cap is nearly reached rather than
    // the motion being held back.
    for (int i = 0; i < 60; ++i) x = Mathf::SmoothDamp(x, 1000.0f, v, 0.1f, 5.0f, 1.0f / 60.0f);
    EXPECT_LE(x, 5.0f * 1.01f);
    EXPECT_GT(x, 4.0f);

    // No time passing: nothing moves, and the velocity is kept (no division by zero).
    v = 2.0f;
    // Position and target are equal here, so what this pins down is the velocity: with a time step
    // of 0, a speed worked out as distance over time would be 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, v, 0.3f, 0.0f), 3.0f);
    EXPECT_EQ(v, 2.0f);

    // Arriving exactly stops.
    v = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(10.0f, 10.0f, v, 0.3f, 0.1f), 10.0f);
    EXPECT_EQ(v, 0.0f);

    // The angle version goes the short way round.
    v = 0.0f;
    float a = 350.0f;
    for (int i = 0; i < 600; ++i) a = Mathf::SmoothDampAngle(a, 10.0f, v, 0.2f, 1.0f / 60.0f);
    // The angle ends near 370, since it is not wrapped. DeltaAngle compares it with 10 across the
    // full turn, and the check below shows that it rose through 360 instead of falling through
    // 180.
    EXPECT_NEAR(Mathf::DeltaAngle(a, 10.0f), 0.0f, 1e-2f);
    EXPECT_GT(a, 350.0f);
}

// ======================================================================================================
// Vectors
// ======================================================================================================

TEST(Vector, ConstructionAndConstants) {
    // constexpr values and static_assert tie construction and the named constants to compile time:
    // if one of these constructors stops being constexpr, the test no longer builds.
    constexpr Vector3 a{1, 2, 3};
    constexpr Vector3 b(4, 5);
    constexpr Vector3 c;
    static_assert(a.x == 1 && a.y == 2 && a.z == 3);
    static_assert(b.z == 0);
    static_assert(c.x == 0 && c.y == 0 && c.z == 0);
    static_assert(Vector3::up().y == 1 && Vector3::forward().z == 1 && Vector3::right().x == 1);
    static_assert(Vector3::down().y == -1 && Vector3::back().z == -1 && Vector3::left().x == -1);
    static_assert(Vector3::one().x == 1 && Vector3::one().z == 1);
    static_assert(Vector2::up().y == 1 && Vector2::right().x == 1 && Vector2::one().y == 1);
    static_assert(Vector3::Cross(Vector3::right(), Vector3::up()).z ==
                  1);  // left-handed: right x up = forward
    // Trivially copyable types may be copied as raw bytes; a user-written copy constructor or
    // destructor would end that.
    static_assert(std::is_trivially_copyable_v<Vector2> && std::is_trivially_copyable_v<Vector4>);

    const Vector2 v2(1.5f, -2.0f);
    // These conversions are implicit. Widening fills with 0 and narrowing drops the last
    // components. A Vector3 becomes a Vector4 with w = 0, so a matrix times it ignores the
    // translation; a point needs w = 1 set by hand.
    const Vector3 from2 = v2;
    EXPECT_TRUE(from2.Equals(Vector3(1.5f, -2.0f, 0.0f)));
    const Vector2 back2 = Vector3(7, 8, 9);
    EXPECT_TRUE(back2.Equals(Vector2(7, 8)));
    const Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_TRUE(v4.Equals(Vector4(1, 2, 3, 0)));
    const Vector3 from4 = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(from4.Equals(Vector3(1, 2, 3)));
}

TEST(Vector, Indexing) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
    // The non-const index returns a reference, so writing v[1] changes v.y.
    v[1] = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_THROW((void)v[3], std::out_of_range);
    // Both ends of the index are checked; a negative one throws as well.
    EXPECT_THROW((void)v[-1], std::out_of_range);
    Vector2 w(1, 2);
    EXPECT_EQ(w[1], 2.0f);
    EXPECT_THROW((void)w[2], std::out_of_range);
}

TEST(Vector, EqualityIsApproximate) {
    const Vector3 a(1, 2, 3);
    // == compares the squared distance with about 1e-10, which is a distance of 1e-5. EXPECT_EQ on
    // vectors in the other tests has this slack too, so tests that need exact components call
    // Equals.
    EXPECT_TRUE(a == Vector3(1, 2, 3.000005f));  // diff^2 = 2.5e-11 < 9.99999944e-11
    EXPECT_FALSE(a == Vector3(1, 2, 3.00002f));  // diff^2 = 4e-10
    EXPECT_TRUE(a != Vector3(1, 2, 3.00002f));
    EXPECT_FALSE(a.Equals(Vector3(1, 2, 3.000005f)));
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1.000005f, 1.0f));
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1.00002f, 1.0f));
    EXPECT_TRUE(Vector4(1, 1, 1, 1) == Vector4(1, 1, 1, 1.000005f));
    EXPECT_FALSE(Vector4(1, 1, 1, 1) == Vector4(1, 1, 1, 1.00002f));
}

TEST(Vector, Normalized) {
    // The length is 5, giving 3 / 5 and 4 / 5. Equals makes this exact to the last bit.
    EXPECT_TRUE(Vector3(3, 0, 4).normalized().Equals(Vector3(0.6f, 0.0f, 0.8f)));
    EXPECT_FLOAT_EQ(Vector3(1, 2, 3).normalized().magnitude(), 1.0f);
    // Tiny vectors (magnitude <= 1e-5) normalise to exactly zero.
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().Equals(Vector3::zero()));
    // The limit itself still counts as too small. Twice the limit, two lines down, already gives a
    // full unit vector, so there is no gradual change between the two.
    EXPECT_TRUE(Vector3(1e-5f, 0, 0).normalized().Equals(Vector3::zero()));
    EXPECT_TRUE(Vector3(0, 0, 0).normalized().Equals(Vector3::zero()));
    EXPECT_TRUE(Vector3(2e-5f, 0, 0).normalized().Equals(Vector3::right()));
    EXPECT_TRUE(Vector2(1e-6f, 1e-6f).normalized().Equals(Vector2::zero()));
    EXPECT_TRUE(Vector4(0, 0, 1e-6f, 0).normalized().Equals(Vector4::zero()));
    Vector3 v(0, 5, 0);
    // Changes the vector in place, where normalized() returns a new one.
    v.Normalize();
    EXPECT_TRUE(v.Equals(Vector3::up()));
}

TEST(Vector, Operators) {
    Vector3 v(1, 2, 3);
    EXPECT_TRUE((v + Vector3(1, 1, 1)).Equals(Vector3(2, 3, 4)));
    EXPECT_TRUE((v - Vector3(1, 1, 1)).Equals(Vector3(0, 1, 2)));
    EXPECT_TRUE((v * 2.0f).Equals(Vector3(2, 4, 6)));
    EXPECT_TRUE((2.0f * v).Equals(Vector3(2, 4, 6)));
    EXPECT_TRUE((v / 2.0f).Equals(Vector3(0.5f, 1, 1.5f)));
    EXPECT_TRUE((-v).Equals(Vector3(-1, -2, -3)));
    // Each step works on the last result: (2, 3, 4), then (2, 3, 3), then (6, 9, 9), then (3, 4.5,
    // 4.5).
    v += Vector3(1, 1, 1);
    v -= Vector3(0, 0, 1);
    v *= 3.0f;
    v /= 2.0f;
    EXPECT_TRUE(v.Equals(Vector3(3, 4.5f, 4.5f)));
    // Vector2 times or divided by Vector2 works component by component; it is not a dot product.
    EXPECT_TRUE((Vector2(2, 3) * Vector2(4, 5)).Equals(Vector2(8, 15)));
    EXPECT_TRUE((Vector2(8, 15) / Vector2(4, 5)).Equals(Vector2(2, 3)));
    EXPECT_TRUE((Vector4(1, 2, 3, 4) * 2.0f).Equals(Vector4(2, 4, 6, 8)));
}

TEST(Vector, Statics) {
    // The difference is (0, 3, 4), so the distance is 5. The dot product below is 4 + 10 + 18 =
    // 32.
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
    // With right x up = forward, the cyclic order gives the other two products; swapping the
    // operands of one would flip its sign.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(10, 0, 0), 0.3f), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(10, 0, 0), 3.0f), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3(10, 0, 0), 3.0f), Vector3(30, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 4.0f), Vector3(4, 0, 0));
    // The target is 5 away and the step is 6, so the target itself comes back, exactly, which is
    // why Equals is used.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero(), Vector3(3, 0, 4), 6.0f).Equals(Vector3(3, 0, 4)));
    // The direction need not be unit length: dot 8 over squared length 4 gives 2, and 2 * (0, 2,
    // 0) = (0, 4, 0).
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    // Projecting onto the zero vector would divide by its squared length of 0; the result is zero
    // instead.
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(3, 0, 5));
    // v - 2 * dot(v, n) * n with a dot of -1 gives (1, -1, 0) + (0, 2, 0).
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2));
    // Only longer vectors are cut; a shorter one is not stretched to the limit.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2.0f), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    // Taken per component, so the result (1, 2, 3) is neither of the two inputs.
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(0, 0), Vector2(3, 4)), 5.0f);
    // In 2D a counter-clockwise turn is positive, and Perpendicular turns the same way, from right
    // to up.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
}

TEST(Vector, Angles) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3(0, 0, 7)), 0.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1, 0)), 45.0f, 1e-4f);
    // A zero vector has no direction. The angle reads 0 instead of the NaN that dividing by its
    // length would give.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // Left-handed, about up: forward -> right is a clockwise (seen from above) +90.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f);
    // The sign depends on the axis: forward x right points up, so the angle is positive about up
    // and negative about down.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3(1, 0, 1), Vector3::up()), 45.0f, 1e-4f);
    // Agrees with the rotation it measures.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Quaternion::Euler(0, 30, 0) * Vector3::forward(),
                                     Vector3::up()),
                30.0f, 1e-3f);
}

TEST(Vector, SmoothDamp) {
    // Both start at zero: x is the moving point, v the velocity carried from call to call.
    Vector3 v, x;
    const Vector3 target(3, -4, 12);
    for (int i = 0; i < 600; ++i) x = Vector3::SmoothDamp(x, target, v, 0.25f, 1.0f / 60.0f);
    EXPECT_VEC3_NEAR(x, target, 1e-3f);
    // The target is 13 from the origin (9 + 16 + 144 = 169), so a final x farther out than that
    // would have gone past it.
    EXPECT_LE(Vector3::Distance(Vector3(), x), target.magnitude() + 1e-4f);
}

TEST(Vector, ToString) {
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    // -0.125 is exact in binary, so it is a true tie at two decimals and goes to the even digit:
    // -0.12, not -0.13.
    EXPECT_EQ(Vector3(-0.125f, 10.5f, 1234.5678f).ToString(), "(-0.12, 10.50, 1234.57)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString(3), "(1.000, 2.000, 3.000)");
    EXPECT_EQ(Vector2(1.5f, -2).ToString(), "(1.50, -2.00)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
    std::ostringstream os;
    os << Vector3(1, 2, 3);
    EXPECT_EQ(os.str(), "(1.00, 2.00, 3.00)");
}

// ======================================================================================================
// Quaternion
// ======================================================================================================

TEST(Quaternion, LeftHandedEulerConventions) {
    // The arguments are degrees about x, y and z. A positive yaw turns forward to the right, and a
    // negative pitch lifts forward up; turning either sign round would mirror the rotations in the
    // engine.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::Euler(-90, 0, 0) * Vector3::forward(), Vector3::up());
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    EXPECT_EQ(Quaternion::Euler(0, -90, 0) * Vector3::forward(), Vector3::left());
    EXPECT_EQ(Quaternion::Euler(0, 180, 0) * Vector3::forward(), Vector3::back());
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left());
    EXPECT_EQ(Quaternion::Euler(0, 0, 0), Quaternion::identity());
    // A default quaternion is the identity with w = 1, so it can be used as a rotation right away;
    // it is not four zeros.
    EXPECT_EQ(Quaternion(), Quaternion::identity());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const float table[][3] = {{30, 45, 60}, {-20, 170, 5}, {80, 10, -100}, {100, 200, 300}, {0, 0, 45}};
    for (const auto& e : table) {
        // The rightmost factor acts first, so the product reads Y * X * Z for the order Z, X, Y.
        // The table holds x, y, z, hence the indices 1, 0, 2.
        const Quaternion composed = Quaternion::AngleAxis(e[1], Vector3::up()) *
                                    Quaternion::AngleAxis(e[0], Vector3::right()) *
                                    Quaternion::AngleAxis(e[2], Vector3::forward());
        // == on quaternions also looks at the sign, so Euler has to give the same one of q and -q
        // as the product, not just the same rotation.
        EXPECT_EQ(Quaternion::Euler(e[0], e[1], e[2]), composed) << e[0] << "," << e[1] << "," << e[2];
        // Same thing as rotating step by step.
        const Vector3 v(0.3f, -0.5f, 0.8f);
        const Vector3 stepwise = Quaternion::Euler(0, e[1], 0) *
                                 (Quaternion::Euler(e[0], 0, 0) * (Quaternion::Euler(0, 0, e[2]) * v));
        EXPECT_VEC3_NEAR(Quaternion::Euler(e[0], e[1], e[2]) * v, stepwise, 1e-5f);
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Angles that eulerAngles() gives back as they are (x in (-90, 90), all wrapped into [0, 360)).
    const float table[][3] = {{0, 0, 0},       {10, 20, 30},    {45, 0, 0},      {0, 45, 0},
                              {0, 0, 45},      {-30, -45, -60}, {89, 10, 20},    {-89, 350, 1},
                              {60, 179, 181},  {5, 270, 90},    {-45, 135, 315}, {30, 359.5f, 0.5f},
                              {89.9f, 45, 30}, {-75, 0, 359}};
    for (const auto& e : table) {
        const Vector3 got = Quaternion::Euler(e[0], e[1], e[2]).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
            // Compared as an angle difference, because the table may hold -30 where 330 is read
            // back; a plain subtraction would show 360. The same goes for a value near 0 that
            // comes back just under 360.
            EXPECT_NEAR(Mathf::DeltaAngle(got[i], e[i]), 0.0f, 2e-3f)
                << "axis " << i << " of (" << e[0] << ", " << e[1] << ", " << e[2] << ") gave " << got;
        }
    }
    EXPECT_VEC3_NEAR(Quaternion::Euler(-30, -45, -60).eulerAngles(), Vector3(330, 315, 300), 1e-3f);
    EXPECT_VEC3_NEAR(Quaternion::Euler(10, 20, 30).eulerAngles(), Vector3(10, 20, 30), 1e-3f);
}

TEST(Quaternion, EulerAnglesAlwaysRebuildTheSameRotation) {
    // Any input, including x beyond +-90 and gimbal lock: the angles read back describe the same rotation.
    const float table[][3] = {{90, 30, 45},    {-90, 30, 45},   {90, 0, 0},      {270, 10, 0},
                              {120, 30, 40},   {180, 0, 0},     {-170, 80, -20}, {89.99f, 12, 34},
                              {-89.99f, 5, 6}, {720, -30, 400}, {91, 181, 271},  {0, 0, 180}};
    for (const auto& e : table) {
        const Quaternion q = Quaternion::Euler(e[0], e[1], e[2]);
        const Vector3 got = q.eulerAngles();
        // Compares rotations, not angles, since one rotation has several Euler triples: (120, 30,
        // 40) reads back with x = 60 and with y and z half a turn away.
        EXPECT_SAME_ROTATION(Quaternion::Euler(got), q, 1e-3f)
            << "(" << e[0] << ", " << e[1] << ", " << e[2] << ")";
        // The x read back stays within 90 degrees of level: 0 to 90, or 270 to 360 for negative
        // pitch, with a little slack for rounding.
        EXPECT_TRUE(got.x <= 90.0f + 1e-3f || got.x >= 270.0f - 1e-3f) << got;
    }
    // A sweep over the whole range, a quarter of it within 0.2 degrees of gimbal lock.
    float worst = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float t = static_cast<float>(i);
        // Spreads x over [-90, 90) without random numbers, so a failure comes back the same on
        // each run.
        float x = std::fmod(t * 37.77f, 180.0f) - 90.0f;
        // Multiples of 8 go near +90 and the other multiples of 4 near -90, off by -0.2 to 0.2
        // degrees. For i = 4 that is -90 + 0.0692 - 0.2 = -90.1308, just past straight up.
        if (i % 4 == 0) x = (i % 8 == 0 ? 90.0f : -90.0f) + std::fmod(t * 0.0173f, 0.4f) - 0.2f;
        const Quaternion q =
            Quaternion::Euler(x, std::fmod(t * 91.3f, 720.0f) - 360.0f, std::fmod(t * 53.9f, 720.0f));
        // Only the worst error is kept, so a bad formula fails once and not thousands of times.
        worst = Mathf::Max(worst, RotationErrorDeg(Quaternion::Euler(q.eulerAngles()), q));
    }
    EXPECT_LT(worst, 1e-3f);
    // Gimbal lock: roll folds into yaw, z reads 0.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 30, 0).eulerAngles(), Vector3(90, 30, 0), 1e-3f);
    // At x = 90 yaw and roll turn about the same line, so only 30 - 45 = -15 matters, read as 345.
    // At x = -90 they add up instead: 30 + 45 = 75.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 30, 45).eulerAngles(), Vector3(90, 345, 0), 1e-3f);   // y - z
    EXPECT_VEC3_NEAR(Quaternion::Euler(-90, 30, 45).eulerAngles(), Vector3(270, 75, 0), 1e-3f);  // y + z
}

TEST(Quaternion, AngleAxis) {
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3(0, 5, 0)),
              Quaternion::Euler(0, 90, 0));  // axis need not be unit
    // No axis means no turn, whatever the angle.
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
    // Starts at a value no result here has, so the checks fail if ToAngleAxis does not write it.
    float angle = -1;
    Vector3 axis;
    Quaternion::AngleAxis(70, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_VEC3_NEAR(axis, Vector3(1, 2, 3).normalized(), 1e-5f);
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // The identity has no axis of its own. It reports right, a unit vector, and overwrites the
    // axis left by the call before.
    EXPECT_EQ(axis, Vector3::right());
}

TEST(Quaternion, LookRotation) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::back()) * Vector3::forward(), Vector3::back());
    // Turning to face back is done about the up axis, so up stays up; a half turn about right
    // would also face back, but upside down.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::back()) * Vector3::up(), Vector3::up());
    // With no direction to look in, the result is the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Looking straight up with the default up: still a rotation whose forward is up.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());

    const Vector3 dirs[] = {{1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.01f}, {0.2f, 0.9f, -0.4f}, {5, 0, -5}};
    const Vector3 ups[] = {Vector3::up(), Vector3(1, 1, 0), Vector3::forward()};
    for (const Vector3& d : dirs)
        for (const Vector3& up : ups) {
            // Near-parallel pairs leave the roll open, so the checks on up and right below could
            // not hold. (0, -1, 0.01) against up has a cross product of length 0.01 and is still
            // tested.
            if (Vector3::Cross(d, up).magnitude() < 1e-3f) continue;
            const Quaternion q = Quaternion::LookRotation(d, up);
            EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
            EXPECT_VEC3_NEAR(q * Vector3::forward(), d.normalized(), 1e-5f);
            const Vector3 qUp = q * Vector3::up();
            // The rotated up is square to the direction and in general not the hint itself: the
            // hint only picks the roll, the direction comes first.
            EXPECT_NEAR(Vector3::Dot(qUp, d.normalized()), 0.0f, 1e-5f);
            EXPECT_GT(Vector3::Dot(qUp, up), 0.0f);                            // the up hint is kept
            EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), up), 0.0f, 1e-5f);  // no roll away from it
        }
    // Forward is the identity's forward, but the hint rolls the view by half a turn.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward(), Vector3::down()) * Vector3::up(), Vector3::down());
}

TEST(Quaternion, FromToRotation) {
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()) * Vector3::forward(),
              Vector3::right());
    // The shortest turn, with no extra roll: forward to right is a plain yaw of 90.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::up(), Vector3::up()), Quaternion::identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
    // Opposite directions.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
              Vector3::back());
    // For opposite directions any axis square to them would do. Forward to back turns about up, so
    // an object swung round this way stays upright.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(), Vector3::up());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
    const Vector3 a(1, 2, 3), b(-2, 0.5f, 1);
    // a and b differ in length, and only their directions count, so both sides are normalised
    // first.
    EXPECT_VEC3_NEAR(Quaternion::FromToRotation(a, b) * a.normalized(), b.normalized(), 1e-5f);
    // The turn is no larger than the angle between the two vectors; any added twist would make it
    // bigger.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::FromToRotation(a, b)),
                Vector3::Angle(a, b), 1e-2f);
}

TEST(Quaternion, InverseAndComposition) {
    const Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 75, 5);
    EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity());
    EXPECT_EQ(Quaternion::Inverse(a) * a, Quaternion::identity());
    const Vector3 v(1, -2, 0.5f);
    EXPECT_VEC3_NEAR(Quaternion::Inverse(a) * (a * v), v, 1e-5f);
    // The right factor acts first, in the same order as nested calls.
    EXPECT_VEC3_NEAR((a * b) * v, a * (b * v), 1e-5f);
    EXPECT_NEAR((a * v).magnitude(), v.magnitude(), 1e-5f);
    Quaternion c = a;
    // Multiplies from the right: c becomes c * b, not b * c, and the two differ for these
    // rotations.
    c *= b;
    EXPECT_EQ(c, a * b);
}

TEST(Quaternion, EqualityAndAngle) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // A turn of t degrees between two rotations has a dot of cos(t / 2). For 0.01 degrees that is
    // above 0.999999, for 1 degree it is 0.99996 and fails. The limit lies near 0.16 degrees, so
    // finer checks use EXPECT_SAME_ROTATION.
    EXPECT_EQ(q, Quaternion::Euler(10, 20, 30.01f));
    EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
    // As in the engine, == is Dot > 0.999999: the negated quaternion is the same rotation but not ==.
    const Quaternion neg(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NE(q, neg);
    // Angle ignores the sign of the dot product, unlike ==.
    EXPECT_EQ(Quaternion::Angle(q, neg), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0)), 40.0f, 1e-3f);
    // 270 one way is 90 the other, and the shorter turn is reported.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
}

TEST(Quaternion, Slerp) {
    const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0), a);
    EXPECT_EQ(Quaternion::Slerp(a, b, 1), b);
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_EQ(mid, Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);   // clamped
    EXPECT_EQ(Quaternion::Slerp(a, b, -1.0f), a);  // clamped
    // 1.5 * 90 = 135: past the end it keeps turning about the same axis at the same rate.
    EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 135, 0));
    // Takes the short way: 350 -> 10 passes through 0, not 180.
    const Quaternion viaZero =
        Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f);
    // The quaternions of 350 and 10 have a negative dot product, so one must be negated to go the
    // short way. The result may then be -identity, which == would reject.
    EXPECT_SAME_ROTATION(viaZero, Quaternion::identity(), 1e-2f);
    // Arbitrary pair: endpoints and equal halves.
    const Quaternion c = Quaternion::Euler(10, 20, 30), d = Quaternion::Euler(-60, 140, 80);
    const Quaternion m = Quaternion::Slerp(c, d, 0.5f);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(c, d, 0), c, 1e-2f);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(c, d, 1), d, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(c, m), Quaternion::Angle(m, d), 1e-2f);
    // Equal halves alone could also come from a point off the path. Halves that add up to the
    // whole angle put m on it; the tolerance doubles with the doubled angle.
    EXPECT_NEAR(Quaternion::Angle(c, m) * 2.0f, Quaternion::Angle(c, d), 2e-2f);
    // Nearly equal inputs (the linear branch) stay unit.
    const Quaternion e = Quaternion::Slerp(c, Quaternion::Euler(10, 20, 30.5f), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(e, e), 1.0f, 1e-6f);
}

TEST(Quaternion, LerpAndRotateTowards) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    const Quaternion l = Quaternion::Lerp(a, b, 0.5f);
    // The straight midpoint of two quaternions 90 degrees apart has a length of only cos(22.5) =
    // 0.924, so Lerp must normalise its result.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);
    EXPECT_EQ(l, Quaternion::Euler(0, 45, 0));  // symmetric inputs: the midpoint is exact
    EXPECT_EQ(Quaternion::Lerp(a, b, 5.0f), b);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-2f);
    // The step of 200 is more than the 90 left, so it stops at b. With b as both ends there is no
    // angle left to divide the step by, and b must still come back.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 200), b);
    EXPECT_EQ(Quaternion::RotateTowards(b, b, 5), b);
}

TEST(Quaternion, EulerAnglesOfNonUnitAndNormalize) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion big(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    // Three times the length, same rotation: the angles must not depend on the scale.
    EXPECT_VEC3_NEAR(big.eulerAngles(), Vector3(10, 20, 30), 1e-3f);
    EXPECT_EQ(big.normalized(), q);
    // A zero quaternion cannot be scaled to unit length; it becomes the identity rather than NaN.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity());
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

// ======================================================================================================
// Color
// ======================================================================================================

TEST(Color, ConstantsLerpAndEquality) {
    // Alpha defaults to 1, so a default color is opaque black and three components give an opaque
    // color.
    static_assert(Color().a == 1.0f && Color().r == 0.0f);
    static_assert(Color(1, 0, 0).a == 1.0f);
    EXPECT_EQ(Color::red(), Color(1, 0, 0, 1));
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::grey(), Color::gray());
    // Not (1, 1, 0): the named yellow has green at 235 and a trace of blue at 4, on a scale of
    // 255.
    EXPECT_EQ(Color::yellow(), Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.5f, 0.5f, 0.5000001f));  // exact
    EXPECT_TRUE(Color::Approximately(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5000001f)));
    // Multiplies all four channels, alpha included. The next line shows that results above 1 are
    // kept, not clamped.
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * 2.0f, Color(2, 1, 0.5f, 2));
    EXPECT_EQ(2.0f * Color(1, 0.5f, 0.25f, 1), Color(2, 1, 0.5f, 2));
    EXPECT_EQ(Color(1, 0, 0, 1).ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

TEST(Color, Color32Conversions) {
    const Color32 c = Color(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(c, Color32(255, 128, 0, 255));  // 127.5 rounds half to even: 128
    // Clamping comes before the conversion to a byte; otherwise 2.0 would become 510 and wrap
    // round.
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, 0.2f, 0.5f)),
              Color32(255, 0, 51, 128));  // clamped; 0.5 -> 127.5 -> 128
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1.0f, 0.0f, 51.0f / 255.0f, 1.0f));
    // The Lerp of bytes cuts 127.5 down to 127, where the conversion from Color rounds it to 128;
    // the two halfway values differ by one.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
              Color32(127, 127, 127, 127));
    EXPECT_EQ(Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
    // Every byte survives a round trip through Color.
    for (int i = 0; i < 256; ++i) {
        // The counter is an int because a byte can never reach 256 and the loop would not end.
        const auto b = static_cast<std::uint8_t>(i);
        EXPECT_EQ(Color32(Color(Color32(b, b, b, b))), Color32(b, b, b, b));
    }
}

// ======================================================================================================
// Geometry
// ======================================================================================================

TEST(Geometry, Rect) {
    const Rect r(1, 2, 4, 3);
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    // x 1 + 4 / 2 = 3 and y 2 + 3 / 2 = 3.5: the arguments are a corner and a size, not two
    // corners.
    EXPECT_EQ(r.center(), Vector2(3, 3.5f));
    EXPECT_TRUE(r.Contains(Vector2(1, 2)));   // min corner inside
    // Min edges are inside and max edges outside, so of two rects side by side only one contains a
    // point on their shared edge.
    EXPECT_FALSE(r.Contains(Vector2(5, 3)));  // max edge outside
    EXPECT_TRUE(r.Contains(Vector2(4.99f, 4.99f)));
    EXPECT_TRUE(r.Contains(Vector3(2, 3, 100)));  // a Vector3 converts, dropping z
    EXPECT_TRUE(r.Overlaps(Rect(4, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1)));  // touching only
    // A negative size makes it run from 5 back to 1 in x and from 5 back to 2 in y. Contains then
    // finds nothing unless the second argument allows inverted rects.
    const Rect inverted(5, 5, -4, -3);
    EXPECT_FALSE(inverted.Contains(Vector2(3, 3)));
    EXPECT_TRUE(inverted.Contains(Vector2(3, 3), true));
    // Takes the two corners, so the width is 5 - 1 = 4 and the height 5 - 2 = 3.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);
    EXPECT_EQ(r.ToString(), "(x:1.00, y:2.00, width:4.00, height:3.00)");
}

TEST(Geometry, Bounds) {
    Bounds b(Vector3(0, 0, 0), Vector3(2, 4, 6));  // size, not extents
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(1, 2, 3));
    EXPECT_TRUE(b.Contains(Vector3(1, 2, 3)));  // faces included
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    // Each axis is clamped on its own: 5 to 1, 0 stays, -10 to -3. A point inside is its own
    // closest point, so its SqrDistance is 0.
    EXPECT_EQ(b.ClosestPoint(Vector3(5, 0, -10)), Vector3(1, 0, -3));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0.5f, 0.5f)), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 0, 0)), 9.0f);
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(0, 0, 0)), 0.0f);
    // This box starts at x = 1, where b ends. A shared face counts as an intersection, unlike
    // Rect::Overlaps, where touching does not.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(3, 0, 0), Vector3(2, 2, 2))));
    // Grows only the side that needs it; min stays, so the center moves to x = 2.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(5, 2, 3));
    // The added box reaches from 9 to 11 in y, so its far face sets the new max, not its center.
    b.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.max(), Vector3(5, 11, 3));
    b.SetMinMax(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_EQ(b.center, Vector3(1, 1, 1));
    EXPECT_EQ(b.extents, Vector3(1, 1, 1));
    // The amount is added to the whole size, so each face moves out by half of it: 2 + 2 = 4, not
    // 6.
    b.Expand(2.0f);
    EXPECT_EQ(b.size(), Vector3(4, 4, 4));

    float d = -1;
    const Bounds unit(Vector3::zero(), Vector3::one() * 2.0f);
    // The ray starts at z = -5 and meets the near face at z = -1, a distance of 4.
    EXPECT_TRUE(unit.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::forward()), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    // A ray that starts inside hits at 0 rather than at the far face.
    EXPECT_TRUE(unit.IntersectRay(Ray(Vector3::zero(), Vector3::up()), d));
    EXPECT_FLOAT_EQ(d, 0.0f);
    // The box lies behind this ray; only what is ahead of the start counts as a hit.
    EXPECT_FALSE(unit.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::back())));
    EXPECT_FALSE(unit.IntersectRay(Ray(Vector3(0, 3, -5), Vector3::forward())));
}

TEST(Geometry, RayAndPlane) {
    // The given direction has length 5. Once it is unit length, GetPoint(4) is 4 units along the
    // ray: 10 - 4 = 6.
    const Ray ray(Vector3(0, 10, 0), Vector3(0, -5, 0));
    EXPECT_TRUE(ray.direction.Equals(Vector3::down()));  // normalised
    EXPECT_EQ(ray.GetPoint(4), Vector3(0, 6, 0));

    const Plane ground(Vector3::up(), Vector3(0, 1, 0));  // y = 1, normal up
    // The plane holds the points where dot(normal, p) + distance = 0, so for y = 1 the stored
    // distance is -1, the opposite sign to the height.
    EXPECT_FLOAT_EQ(ground.distance, -1.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(3, 4, 5)), 3.0f);
    // Signed: below the plane, on the side away from the normal, it is negative (-1 - 1 = -2).
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(3, -1, 5)), -2.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 2, 0)));
    EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(3, 4, 5)), Vector3(3, 1, 5));
    float enter = -1;
    EXPECT_TRUE(ground.Raycast(ray, enter));
    // From y = 10 down to y = 1.
    EXPECT_FLOAT_EQ(enter, 9.0f);
    EXPECT_EQ(ray.GetPoint(enter), Vector3(0, 1, 0));
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::right()), enter));  // parallel
    // On a miss enter is still written, and it tells the two cases apart: 0 for a parallel ray,
    // negative when the plane lies behind the start.
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::up()), enter));  // behind
    EXPECT_LT(enter, 0.0f);

    // Three points: normal = Cross(b - a, c - a).
    const Plane p3(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(p3.normal, Vector3::up());
    // Flipping reverses the normal and the sign of each distance, while the plane stays in place.
    EXPECT_FLOAT_EQ(p3.flipped().GetDistanceToPoint(Vector3(0, 2, 0)), -2.0f);
}

// ======================================================================================================
// Matrix4x4
// ======================================================================================================

TEST(Matrix, LayoutAndTRS) {
    const Vector3 pos(1, 2, 3), scale(2, 3, 4);
    const Quaternion rot = Quaternion::Euler(30, 45, 60);
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    // Column-major: the translation is the last column, m[12..14].
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    // Called as (row, column): row 0, column 3 is the same entry as index 0 + 3 * 4 = 12.
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m(3, 3), 1.0f);
    EXPECT_EQ(m(3, 0), 0.0f);
    const Vector3 p(0.5f, -1, 2);
    // A point is scaled, then rotated, then moved. Rotation and uneven scale do not commute, so
    // any other order gives a different point.
    EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(p), rot * Vector3::Scale(p, scale) + pos, 1e-5f);
    EXPECT_VEC3_NEAR(m.MultiplyPoint(p), rot * Vector3::Scale(p, scale) + pos, 1e-5f);
    // A direction takes no translation, so pos is missing here.
    EXPECT_VEC3_NEAR(m.MultiplyVector(p), rot * Vector3::Scale(p, scale), 1e-5f);
    EXPECT_VEC3_NEAR(Matrix4x4::TRS(Vector3(), Quaternion::Euler(0, 90, 0), Vector3::one())
                         .MultiplyVector(Vector3::forward()),
                     Vector3::right(), 1e-6f);
    // The scale has to be divided out of the columns before they can be read as a rotation. All
    // three factors are positive here; a mirrored matrix would not be one.
    EXPECT_SAME_ROTATION(m.rotation(), rot, 1e-2f);
    EXPECT_VEC3_NEAR(m.lossyScale(), scale, 1e-5f);
    // Transposing only moves entries, so twice must restore the values with no tolerance at all.
    EXPECT_TRUE(MatrixNear(m.transpose().transpose(), m, 0.0f));
    EXPECT_EQ(m.transpose()(3, 0), 1.0f);
    // Right to left, the same order as TRS: scale first, translation last.
    EXPECT_TRUE((Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale)) == m);
    // A default matrix is the identity, not all zeros.
    EXPECT_TRUE(Matrix4x4().isIdentity());
    EXPECT_THROW((void)m(4, 0), std::out_of_range);
}

TEST(Matrix, InverseTimesMatrixIsIdentity) {
    // A plain TRS, one mirrored by a negative scale, a projection whose last row is not (0, 0, 0,
    // 1), and one with no structure at all. An inverse that assumes an affine matrix fails on the
    // last two.
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(30, 45, 60), Vector3(2, 3, 4)),
        Matrix4x4::TRS(Vector3(-10, 0.5f, 7), Quaternion::Euler(-80, 190, 5), Vector3(0.1f, 5, -2)),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4(Vector4(2, 1, 0, 3), Vector4(0, 1, 4, 1), Vector4(1, 0, 1, 0), Vector4(5, 2, 1, 1)),
    };
    for (const Matrix4x4& m : cases) {
        const Matrix4x4 inv = Matrix4x4::Inverse(m);
        EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::identity(), 1e-4f)) << m << "\n" << inv * m;
        EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::identity(), 1e-4f)) << m << "\n" << m * inv;
    }
    // The volume factor, 2 * 3 * 4. Rotation and translation do not change it, so the TRS below
    // gives 1 * 2 * 3 = 6.
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
    EXPECT_NEAR(cases[3].determinant() * cases[3].inverse().determinant(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(
        Matrix4x4::TRS(Vector3(4, 5, 6), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3)).determinant(),
        6.0f);
    // Singular: zero matrix, as the engine.
    const Matrix4x4 singular = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_EQ(singular.determinant(), 0.0f);
    // Dividing by a determinant of 0 would fill the matrix with infinities or NaN; the zero matrix
    // is returned and compared exactly.
    EXPECT_TRUE(MatrixNear(singular.inverse(), Matrix4x4::zero(), 0.0f));
}

TEST(Matrix, PerspectiveProjectsPoints) {
    // OpenGL style, as the engine's Matrix4x4.Perspective: view space looks down -Z.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 100);
    // The near plane maps to z = -1 and the far plane, on the next line, to +1. A tangent of 1 at
    // half of 90 degrees keeps x and y unscaled before the division by depth.
    EXPECT_VEC3_NEAR(p.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1), 1e-5f);
    EXPECT_VEC3_NEAR(p.MultiplyPoint(Vector3(0, 0, -100)), Vector3(0, 0, 1), 1e-5f);
    EXPECT_VEC3_NEAR(p.MultiplyPoint(Vector3(1, 1, -1)), Vector3(1, 1, -1),
                     1e-5f);  // corner of the near plane
    // Divided by the depth of 100: -50 becomes -0.5 and 25 becomes 0.25.
    EXPECT_VEC3_NEAR(p.MultiplyPoint(Vector3(-50, 25, -100)), Vector3(-0.5f, 0.25f, 1), 1e-5f);

    const float n = 0.3f, f = 1000.0f, fov = 60.0f, aspect = 2.0f;
    const Matrix4x4 q = Matrix4x4::Perspective(fov, aspect, n, f);
    // Half the field of view, 60 / 2: the angle is the full vertical one, so y scales by the
    // cotangent itself and x by that over the aspect.
    const float cot = 1.0f / std::tan(30.0f * Mathf::Deg2Rad);
    EXPECT_FLOAT_EQ(q(0, 0), cot / aspect);
    EXPECT_FLOAT_EQ(q(1, 1), cot);
    // This entry makes the clip w equal to -z, the depth in front of the camera, which
    // MultiplyPoint then divides by.
    EXPECT_FLOAT_EQ(q(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(q(3, 3), 0.0f);
    const Vector3 pt(2, 1, -5);
    // Row 2 of the matrix applied to the point and then divided by w: (5.0030 - 0.6002) / 5 =
    // 0.8806. A point 5 away is already close to the far end of the range, since depth is not
    // linear.
    const float expectZ = ((f + n) / (n - f) * pt.z + 2 * f * n / (n - f)) / -pt.z;
    EXPECT_VEC3_NEAR(q.MultiplyPoint(pt), Vector3(cot / aspect * 2 / 5, cot * 1 / 5, expectZ), 1e-5f);
    const Vector4 clip = q * Vector4(pt.x, pt.y, pt.z, 1.0f);
    // The point lies at z = -5, so w is 5. Unlike MultiplyPoint, the product with a Vector4 does
    // not divide by it.
    EXPECT_FLOAT_EQ(clip.w, 5.0f);
    // Inside the frustum maps inside the NDC cube.
    const Vector3 ndc = q.MultiplyPoint(Vector3(0.1f, -0.2f, -50));
    EXPECT_LT(std::fabs(ndc.x), 1.0f);
    EXPECT_LT(std::fabs(ndc.y), 1.0f);
    EXPECT_LT(std::fabs(ndc.z), 1.0f);
    // Ortho maps its box onto the NDC cube.
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
    // The near and far distances are positive but lie along -Z, so z = -10 is the far face and
    // maps to +1, and z = -0.5 the near one at -1.
    EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(2, 1, -10)), Vector3(1, 1, 1), 1e-5f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(-2, -1, -0.5f)), Vector3(-1, -1, -1), 1e-5f);
}

}  // namespace
}  // namespace engine

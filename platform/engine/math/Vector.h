/*
 * Gives small float vectors of two, three and four components, with the arithmetic, interpolation,
 * angle, projection and text output that game code needs. Lengths come from sqrMagnitude() and its
 * square root, and operations that divide by a length or squared length test it first and fall
 * back to a fixed result. Functions return new values, while Set, Normalize, the compound
 * operators, the writable index and the velocity argument of SmoothDamp change data in place. No
 * state is kept between calls, so a SmoothDamp caller has to hold on to the velocity itself.
 * Checks at the end pin the tolerance and the memory layout.
 */
#pragma once
// Vector2, Vector3 and Vector4 in the engine's conventions: left-handed, +X right, +Y up, +Z forward;
// angles in degrees. Plain values (trivially copyable, no invariants): safe from any thread.
//
// == and != are approximate, as in the engine: true when the squared length of the difference is below
// kEpsilon * kEpsilon (9.99999944e-11). Equals() compares exactly. There is no std::hash: an approximate
// == cannot have a consistent hash.
//
// Construction: Vector3(1, 2, 3), Vector3{1, 2, 3}, Vector3{1, 2} (z = 0), Vector3() (zero). The types have
// constexpr constructors, so designated initialisers (Vector3{.x = 1}) are not available.
// Constants are static constexpr functions: Vector3::up(), Vector2::zero().
// Conversions are implicit, as in the engine: Vector2 -> Vector3 (z = 0), Vector3 -> Vector2 (drops z),
// Vector3 -> Vector4 (w = 0), Vector4 -> Vector3, Vector2 <-> Vector4. Mixed arithmetic such as
// Vector3 + Vector2 is ambiguous and does not compile; convert one side explicitly.
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Mathf.h"

namespace engine {

namespace detail {
// `v` with `decimals` digits after the point (0..9), locale-independent.
inline std::string FormatFloat(float v, int decimals) {
    // Large enough for the longest result: a float near 3.4e38 has 39 digits before the point, and
    // a sign, the point and 9 decimals bring that to 50 characters.
    char buf[64];
    // The clamp keeps the precision within what the buffer was sized for, so a request for 12
    // decimals prints 9 and a negative request prints none.
    auto res =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, Mathf::Clamp(decimals, 0, 9));
    // to_chars writes no terminating zero, so the string has to be built from the range that ends
    // at res.ptr.
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
}
// "prefix(v0, v1, ...)": shared by the ToString() of the value types.
inline std::string FormatFloats(std::string_view prefix, std::initializer_list<float> values, int decimals) {
    // The vector types pass an empty prefix, so (1, 2.5, 0) with two decimals becomes "(1.00,
    // 2.50, 0.00)".
    std::string out(prefix);
    out += '(';
    bool first = true;
    for (float v : values) {
        // The separator goes in front of every value but the first, which leaves no trailing
        // comma; an empty list gives just the prefix and "()".
        if (!first) out += ", ";
        first = false;
        out += FormatFloat(v, decimals);
    }
    out += ')';
    return out;
}
}  // namespace detail

struct Vector3;
struct Vector4;

// ===========================================================================================================
struct Vector2 {
    float x, y;

    // Serves both as the shortest length that Normalize() will still scale and as the distance
    // below which == holds, so changing it moves both.
    static constexpr float kEpsilon = 0.00001f;
    // Compared in Angle() with the product of the two lengths, not with one length: two vectors of
    // length 1e-8 give 1e-16 and count as zero.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    // A useful start value for a running Min, since a finite component replaces it at once.
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // Negative indices also reach the default branch and throw; in a constant expression the throw
    // becomes a compile error.
    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Invalid Vector2 index!");
        }
    }
    // Returns a reference into this vector, so v[1] = 3 writes y; the reference must not outlive
    // the vector.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Invalid Vector2 index!");
        }
    }

    constexpr void Set(float nx, float ny) { x = nx, y = ny; }
    // The squares leave float range before the components do: a component above about 1.8e19 makes
    // the result infinite, and very small ones underflow to 0. Code built on this inherits those
    // limits.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is <= kEpsilon.
    Vector2 normalized() const {
        // Works on a copy, so this vector stays unchanged and the rule for short vectors lives in
        // Normalize() alone.
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    void Normalize() {
        // The length must be stored before x is divided, because y needs the length of the
        // unmodified vector. (3, 4) has length 5 and becomes (0.6, 0.8).
        const float mag = magnitude();
        if (mag > kEpsilon) {
            x /= mag, y /= mag;
        } else {
            // A NaN length also lands here, because the comparison above is false for NaN.
            x = y = 0.0f;
        }
    }
    // NaN components never compare equal, not even with themselves, while 0 and -0 do.
    constexpr bool Equals(const Vector2& o) const { return x == o.x && y == o.y; }

    std::string ToString(int decimals = 2) const { return detail::FormatFloats("", {x, y}, decimals); }

    // --- Statics -----------------------------------------------------------------------------------------
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    // t is used as given, so values outside 0 to 1 extrapolate: from (0, 0) to (10, 0), t = 1.5
    // gives (15, 0). At t = 1 rounding may leave the result slightly off b.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps along the straight line to the target: from (0, 0) to (10, 0) with a step of 3 the
    // result is (3, 0). A negative step moves away from the target, here to (-3, 0) for -3.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        const Vector2 to(target.x - current.x, target.y - current.y);
        const float sqDist = to.sqrMagnitude();
        // The zero test prevents a division by zero below. The sign test is needed because
        // squaring loses the sign: with a distance of 3 and a step of -5, 9 <= 25 would wrongly
        // jump to the target.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float dist = std::sqrt(sqDist);
        return {current.x + to.x / dist * maxDistanceDelta, current.y + to.y / dist * maxDistanceDelta};
    }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // The root of the product of squared lengths equals the product of the lengths, at the
        // cost of one square root instead of two.
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the quotient for parallel vectors just past 1 or -1, where acos would
        // return NaN.
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when `to` is counter-clockwise from `from` (x right, y up).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The second factor is the 2D cross product: from (1, 0) to (0, 1) it is 1 * 1 - 0 * 0 =
        // 1, giving +90. For parallel or opposite vectors it is 0, so the sign is whatever
        // Mathf::Sign gives for zero.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // Needs a unit normal, since the correction grows with the square of its length; a normal of
    // length 2 makes it four times too large. (1, -1) off (0, 1) has factor 2 and gives (1, 1).
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
    }
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // The square root is taken only when the vector is too long: (3, 4) limited to 2.5 becomes
    // (1.5, 2). maxLength should not be negative, because the squared test ignores its sign and
    // the scaling then reverses the direction.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float sqrMag = v.sqrMagnitude();
        if (sqrMag > maxLength * maxLength) {
            const float mag = std::sqrt(sqrMag);
            return {v.x / mag * maxLength, v.y / mag * maxLength};
        }
        return v;
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }

    // --- Operators ---------------------------------------------------------------------------------------
    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    // Multiplying or dividing two vectors component by component has an operator only in this
    // type; for Vector3 and Vector4 the product goes through Scale().
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    // There is no check for zero: a zero divisor gives infinities, or NaN where the component is
    // zero as well.
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    // The compound forms reuse the binary operators, so each formula is written in one place.
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Not transitive: points at 0, 0.000008 and 0.000016 on one axis are equal in neighbouring
    // pairs, but the first and last are not. Two positiveInfinity() values are unequal here, as
    // infinity minus infinity is NaN, while Equals() accepts them.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < kEpsilon * kEpsilon;
    }
    friend std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << v.ToString(); }
};

// ===========================================================================================================
struct Vector3 {
    float x, y, z;

    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT(google-explicit-constructor)
    // The z component goes silently, so a Vector3 passed to Vector2::Distance compiles and
    // measures in the XY plane only.
    constexpr operator Vector2() const { return {x, y}; }             // NOLINT(google-explicit-constructor)

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Invalid Vector3 index!");
        }
    }
    // The reference points into this vector and is valid only as long as the vector is.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Invalid Vector3 index!");
        }
    }

    constexpr void Set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is <= kEpsilon.
    Vector3 normalized() const { return Normalize(*this); }
    // The static overload returns a finished new value before the assignment, so reading and
    // overwriting the same object do not mix.
    void Normalize() { *this = Normalize(*this); }
    constexpr bool Equals(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

    std::string ToString(int decimals = 2) const { return detail::FormatFloats("", {x, y, z}, decimals); }

    // --- Statics -----------------------------------------------------------------------------------------
    static Vector3 Normalize(const Vector3& v) {
        // A zero or NaN length fails the test below and gives the zero vector, so callers that
        // need a direction must check for that. An infinite component gives an infinite length and
        // NaN in that component.
        const float mag = v.magnitude();
        if (mag > kEpsilon) return {v.x / mag, v.y / mag, v.z / mag};
        return {};
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual formula; in this left-handed space Cross(right, up) == forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Order matters: right and up give z = 1 * 1 - 0 * 0 = 1, which is forward, while swapping
        // them gives back. Parallel inputs give the zero vector.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Moves current towards target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        // Same tests as in Vector2::MoveTowards: identical points must not reach the division, and
        // a negative step must not pass the squared comparison.
        const Vector3 to(target.x - current.x, target.y - current.y, target.z - current.z);
        const float sqDist = to.sqrMagnitude();
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // The share of the remaining gap to cover: for a gap of (0, 0, 10) and a step of 4, k is
        // 0.4 and the move is (0, 0, 4).
        const float k = maxDistanceDelta / std::sqrt(sqDist);
        return {current.x + to.x * k, current.y + to.y * k, current.z + to.z * k};
    }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        // For (0, 0, 2) and (3, 0, 0) this is sqrt(4 * 9) = 6; the dot product is 0, so the angle
        // is 90. The lengths cancel, so the inputs need not be unit vectors.
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Angle from `from` to `to`, positive when the turn is clockwise looking along `axis` (left-handed):
    // SignedAngle(forward, right, up) == +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Only the sign of the dot product is used, so axis need not be unit length. If axis lies
        // in the plane of the two vectors, the product is 0 and the sign rests on Mathf::Sign of
        // zero.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    // Projection of vector onto the line of onNormal (need not be unit); zero for a zero normal.
    static constexpr Vector3 Project(const Vector3& vector, const Vector3& onNormal) {
        // Dividing by the squared length normalises onNormal without a square root. (3, 4, 0) onto
        // (2, 0, 0) gives k = 6 / 4 = 1.5 and the result (3, 0, 0).
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) return {};
        const float k = Dot(vector, onNormal) / sqrMag;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    // vector minus its component along planeNormal (need not be unit).
    static constexpr Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
        const float sqrMag = Dot(planeNormal, planeNormal);
        // With no usable normal nothing is removed. Project() returns zero in the same case, so
        // the two results still add up to the input.
        if (sqrMag < Mathf::Epsilon) return vector;
        const float k = Dot(vector, planeNormal) / sqrMag;
        return {vector.x - planeNormal.x * k, vector.y - planeNormal.y * k, vector.z - planeNormal.z * k};
    }
    // Reflects inDirection off the plane with unit normal inNormal.
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        // Unlike Project(), this does not divide by the squared length, so the normal really has
        // to be unit. (1, -2, 0) off up() gives f = 4 and the result (1, 2, 0).
        const float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y,
                f * inNormal.z + inDirection.z};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float sqrMag = v.sqrMagnitude();
        // An infinite maxLength never passes this test, so the vector comes back unchanged; a zero
        // vector does not reach the division either.
        if (sqrMag > maxLength * maxLength) {
            const float k = maxLength / std::sqrt(sqrMag);
            return {v.x * k, v.y * k, v.z * k};
        }
        return v;
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    // Folding Min and Max over a set of points yields the two opposite corners of their
    // axis-aligned box.
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Critically damped spring towards target, never overshooting. deltaTime is always the last argument.
    // A deltaTime <= 0 returns current and leaves the velocity alone.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
        // Written as a negated comparison so that a NaN deltaTime also returns here, before the
        // velocity is touched.
        if (!(deltaTime > 0.0f)) return current;
        // The floor keeps omega finite when smoothTime is zero or negative; omega then reaches at
        // most about 20000.
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        // A rational approximation of exp(-x) that stays between 0 and 1 for positive x. At x = 1
        // it gives 1 / 2.715 = 0.3683, against 0.3679 for the exact value.
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        // target is a by-value parameter that is overwritten below, while the overshoot test needs
        // the real one.
        const Vector3 originalTarget = target;
        Vector3 change(current.x - target.x, current.y - target.y, current.z - target.z);
        // The speed limit works by capping the distance the spring sees: a maxSpeed of 10 and a
        // smoothTime of 0.5 allow a gap of 5. An infinite maxSpeed makes the test below false, so
        // nothing is capped.
        const float maxChange = maxSpeed * smoothTime;
        const float sqrMag = change.sqrMagnitude();
        if (sqrMag > maxChange * maxChange) {
            const float k = maxChange / std::sqrt(sqrMag);
            change = {change.x * k, change.y * k, change.z * k};
        }
        // Moves the working target so that its distance from current matches the capped change;
        // with no cap it stays the same up to rounding.
        target = {current.x - change.x, current.y - change.y, current.z - change.z};
        // Must be computed before currentVelocity is replaced, as both the new velocity and the
        // new position derive from the old one.
        const Vector3 temp((currentVelocity.x + omega * change.x) * deltaTime,
                           (currentVelocity.y + omega * change.y) * deltaTime,
                           (currentVelocity.z + omega * change.z) * deltaTime);
        // The velocity is carried to the next call, so a caller needs one variable per followed
        // value, normally starting at zero, and must pass the same one every frame.
        currentVelocity = {(currentVelocity.x - omega * temp.x) * decay,
                           (currentVelocity.y - omega * temp.y) * decay,
                           (currentVelocity.z - omega * temp.z) * decay};
        // On one axis, going from 0 to 10 at rest with smoothTime 1 and deltaTime 0.5: omega is 2,
        // x is 1, change and temp are both -10, so the output is 10 - 20 * 0.3683, about 2.63, and
        // the velocity about 7.37.
        Vector3 output(target.x + (change.x + temp.x) * decay, target.y + (change.y + temp.y) * decay,
                       target.z + (change.z + temp.z) * decay);
        const Vector3 toTarget(originalTarget.x - current.x, originalTarget.y - current.y,
                               originalTarget.z - current.z);
        const Vector3 past(output.x - originalTarget.x, output.y - originalTarget.y,
                           output.z - originalTarget.z);
        // A positive product means the output lies beyond the real target as seen from the start:
        // from 0 to 10 with an output of 10.2, it is 10 * 0.2 = 2.
        if (Dot(toTarget, past) > 0.0f) {
            output = originalTarget;
            // Without this reset the leftover speed would push the value past the target on the
            // next call.
            currentVelocity = {};
        }
        return output;
    }
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime) {
        // Take care with the fifth argument: it is deltaTime in this overload but maxSpeed in the
        // longer one.
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }

    // --- Operators ---------------------------------------------------------------------------------------
    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // The tolerance is absolute, so it matters only near the origin: from 128 upwards neighbouring
    // floats are more than 0.00001 apart, and any differing component makes the vectors unequal.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < kEpsilon * kEpsilon;
    }
    // Prints two decimals, so vectors that differ by less than that can look identical in a log.
    friend std::ostream& operator<<(std::ostream& os, const Vector3& v) { return os << v.ToString(); }
};

// ===========================================================================================================
struct Vector4 {
    float x, y, z, w;

    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
    // With w = 0 the value acts as a direction in homogeneous coordinates; a point that a 4x4
    // matrix should translate needs w = 1 set explicitly.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}   // NOLINT
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT
    // Drops w without dividing by it, so a perspective result has to be divided by w before the
    // conversion.
    constexpr operator Vector3() const { return {x, y, z}; }                   // NOLINT
    // Needed as a direct conversion, because C++ applies only one user-defined conversion
    // implicitly and would not go through Vector3.
    constexpr operator Vector2() const { return {x, y}; }                      // NOLINT

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Vector4 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector4 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                Mathf::NegativeInfinity};
    }

    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Invalid Vector4 index!");
        }
    }
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Invalid Vector4 index!");
        }
    }

    constexpr void Set(float nx, float ny, float nz, float nw) { x = nx, y = ny, z = nz, w = nw; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        // w counts towards the length and is scaled too: (0, 3, 0, 4) has length 5 and becomes (0,
        // 0.6, 0, 0.8).
        const float mag = magnitude();
        if (mag > kEpsilon) return {x / mag, y / mag, z / mag, w / mag};
        return {};
    }
    void Normalize() { *this = normalized(); }
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    std::string ToString(int decimals = 2) const { return detail::FormatFloats("", {x, y, z, w}, decimals); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        const Vector4 to = target - current;
        const float sqDist = to.sqrMagnitude();
        // Equal points return before the division by the distance, and a negative step skips the
        // shortcut and moves away from the target.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + to * (maxDistanceDelta / std::sqrt(sqDist));
    }
    static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
        const float sqrMag = Dot(b, b);
        // Keeps a zero or extremely short b from being used as a divisor; the projection is then
        // the zero vector.
        if (sqrMag < Mathf::Epsilon) return {};
        return b * (Dot(a, b) / sqrMag);
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float d) {
        return {a.x * d, a.y * d, a.z * d, a.w * d};
    }
    friend constexpr Vector4 operator*(float d, const Vector4& a) {
        return {a.x * d, a.y * d, a.z * d, a.w * d};
    }
    friend constexpr Vector4 operator/(const Vector4& a, float d) {
        return {a.x / d, a.y / d, a.z / d, a.w / d};
    }
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        // w takes part in the comparison, so a point with w = 1 and a direction with w = 0 differ
        // even when x, y and z match.
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
    friend std::ostream& operator<<(std::ostream& os, const Vector4& v) { return os << v.ToString(); }
};

// Stops the build if the Vector3 tolerance changes; Vector2 and Vector4 repeat the constant and
// are not checked here, so the three must be kept in step by hand.
static_assert(Vector3::kEpsilon * Vector3::kEpsilon == 9.99999944e-11f);
// Rules out padding, so an array of 100 Vector3 takes exactly 1200 bytes; an added data member
// would fail here.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16);
// Allows Vector3 to be copied bytewise with memcpy and puts x at the address of the object. A
// virtual function or a hand-written copy constructor would break this.
static_assert(std::is_trivially_copyable_v<Vector3> && std::is_standard_layout_v<Vector3>);

}  // namespace engine

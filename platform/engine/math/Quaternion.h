#pragma once
// Rotations as unit quaternions, in the engine's conventions: left-handed (+X right, +Y up, +Z forward),
// Euler angles in degrees applied Z first, then X, then Y (q = qy * qx * qz), so that
//   Euler(0, 90, 0) * forward == right,  Euler(-90, 0, 0) * forward == up,  Euler(0, 0, 90) * right == up.
// A positive angle about an axis turns clockwise when looking along the axis.
// Plain value type: safe from any thread.
//
// Quaternion() is identity, not (0,0,0,0).
// == is approximate: Dot(a, b) > 0.999999. q and -q are the same rotation but are NOT ==; compare
// rotations with Angle(a, b) when the sign may differ (Slerp, Lerp and LookRotation may return either).
#include <ostream>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x, y, z, w;

    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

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
                throw std::out_of_range("Invalid Quaternion index!");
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
                throw std::out_of_range("Invalid Quaternion index!");
        }
    }
    constexpr void Set(float nx, float ny, float nz, float nw) { x = nx, y = ny, z = nz, w = nw; }

    // --- Construction --------------------------------------------------------------------------------------
    // Rotation by z degrees about Z, then x about X, then y about Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of `angle` degrees about `axis` (need not be unit); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation whose forward (+Z) is `forward` and whose up (+Y) is as close to `upwards` as possible.
    // Identity for a zero forward; when forward and upwards are parallel, the shortest rotation from +Z.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // Shortest rotation taking direction `from` to direction `to`; identity if either is zero. Opposite
    // directions turn 180 degrees about an axis perpendicular to `from`, preferring one near up.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // --- Reading -------------------------------------------------------------------------------------------
    // Euler angles in degrees, each in [0, 360), with x in [0, 90] or [270, 360). At x = +-90 (gimbal lock)
    // z is 0 and the roll is folded into y.
    Vector3 eulerAngles() const;
    // Angle in degrees [0, 360) and unit axis; identity gives 0 about +X.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // --- Operations ----------------------------------------------------------------------------------------
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The conjugate: the inverse of a unit quaternion.
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Angle in degrees between two rotations, [0, 180]; 0 when they are == .
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Normalize(const Quaternion& q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }

    // Spherical interpolation, t clamped to [0,1] (Slerp) or not (SlerpUnclamped). Takes the short way.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation (faster, non-constant speed), t clamped. Takes the short way.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Rotates from towards to by at most maxDegreesDelta (never past `to`; negative moves away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    std::string ToString(int decimals = 5) const;

    // --- Operators -----------------------------------------------------------------------------------------
    // Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates the vector.
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // v' = v + w * t + u x t, with u = (x, y, z) and t = 2 (u x v).
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return Dot(a, b) > 1.0f - kEpsilon;
    }
    friend std::ostream& operator<<(std::ostream& os, const Quaternion& q) { return os << q.ToString(); }
};

static_assert(sizeof(Quaternion) == 16 && std::is_trivially_copyable_v<Quaternion>);

}  // namespace engine

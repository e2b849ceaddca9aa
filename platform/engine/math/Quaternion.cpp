#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// Rotation whose columns are the orthonormal basis (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Matrix element mRC: row R, column C.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;  // 4x
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;  // 4y
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;  // 4z
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// Degrees wrapped into [0, 360), with no negative zero.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a + 0.0f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f,
                hz = z * Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz, expanded.
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const float mag = axis.magnitude();
    if (mag < Vector3::kEpsilon) return identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f.Equals(Vector3::zero())) return identity();
    Vector3 r = Vector3::Cross(upwards, f);
    const float rm = r.magnitude();
    if (rm <= 1e-6f * upwards.magnitude()) return FromToRotation(Vector3::forward(), f);
    r = r / rm;
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const float fm = from.magnitude(), tm = to.magnitude();
    if (fm < Vector3::kEpsilon || tm < Vector3::kEpsilon) return identity();
    const Vector3 f = from / fm, t = to / tm;
    const float d = Vector3::Dot(f, t);
    if (d < -1.0f + 1e-6f) {
        // Half turn about an axis perpendicular to f: the part of up (or right) orthogonal to f.
        Vector3 axis = Vector3::up() - f * Vector3::Dot(Vector3::up(), f);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right() - f * Vector3::Dot(Vector3::right(), f);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(f, t);
    return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

Vector3 Quaternion::eulerAngles() const {
    // In double: near gimbal lock the Y and Z terms are tiny, and float rounding would swamp them.
    double x = this->x, y = this->y, z = this->z, w = this->w;
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0.0) return {};
    x /= n, y /= n, z /= n, w /= n;
    // Elements of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);        // sin(y) cos(x)
    const double m10 = 2.0 * (x * y + w * z);        // cos(x) sin(z)
    const double m11 = 1.0 - 2.0 * (x * x + z * z);  // cos(x) cos(z)
    const double m12 = 2.0 * (y * z - w * x);        // -sin(x)
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);  // cos(y) cos(x)
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double ex = std::atan2(-m12, cosX);
    double ey, ez;
    // Below this (x within ~0.0001 degrees of +-90, where float Euler(+-90, y, z) lands) treat as locked.
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // gimbal lock: only y -+ z is defined; put it all in y
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(static_cast<float>(ex * kRad2Deg)), WrapDegrees(static_cast<float>(ey * kRad2Deg)),
            WrapDegrees(static_cast<float>(ez * kRad2Deg))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-7f) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    angle = WrapDegrees(2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg);
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    Quaternion target = b;
    if (d < 0.0f) {  // the short way: -b is the same rotation
        d = -d;
        target = Scaled(b, -1.0f);
    }
    float wa, wb;
    if (d > 0.9995f) {  // nearly the same: sin(theta) ~ 0, linear is exact enough
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(d);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize(Sum(Scaled(a, wa), Scaled(target, wb)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion target = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    return Normalize(Sum(Scaled(a, 1.0f - t), Scaled(target, t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString(int decimals) const {
    return detail::FormatFloats("", {x, y, z, w}, decimals);
}

}  // namespace engine

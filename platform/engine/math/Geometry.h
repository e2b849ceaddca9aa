#pragma once
// Geometric value types in the engine's conventions (left-handed, +Y up, +Z forward, degrees):
// Rect (2D, x/y is the minimum corner), Ray, Plane, Bounds (axis-aligned box) and Matrix4x4.
// Plain value types: safe from any thread.
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// ===========================================================================================================
// Axis-aligned 2D rectangle from (x, y) with width and height; == is exact.
struct Rect {
    float x, y, width, height;

    constexpr Rect() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static constexpr Rect zero() { return {}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }

    // Half-open: min edges inside, max edges outside. A negative width or height contains nothing unless
    // allowInverse.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Contains(const Vector2& p, bool allowInverse) const {
        return allowInverse ? Normalized().Contains(p) : Contains(p);
    }
    // True when the interiors overlap (touching edges do not).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& o, bool allowInverse) const {
        return allowInverse ? Normalized().Overlaps(o.Normalized()) : Overlaps(o);
    }

    std::string ToString(int decimals = 2) const {
        return "(x:" + detail::FormatFloat(x, decimals) + ", y:" + detail::FormatFloat(y, decimals) +
               ", width:" + detail::FormatFloat(width, decimals) +
               ", height:" + detail::FormatFloat(height, decimals) + ")";
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend std::ostream& operator<<(std::ostream& os, const Rect& r) { return os << r.ToString(); }

private:
    // Same area with non-negative width and height.
    constexpr Rect Normalized() const {
        Rect r = *this;
        if (r.width < 0) r.x += r.width, r.width = -r.width;
        if (r.height < 0) r.y += r.height, r.height = -r.height;
        return r;
    }
};

// ===========================================================================================================
// Half-line from origin along a unit direction (the constructor normalises; a zero direction stays zero).
// Ray() points forward from the origin.
struct Ray {
    Vector3 origin, direction;

    constexpr Ray() : origin(), direction(Vector3::forward()) {}
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    void set_direction(const Vector3& d) { direction = d.normalized(); }
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString(int decimals = 2) const {
        return "Origin: " + origin.ToString(decimals) + ", Dir: " + direction.ToString(decimals);
    }
    friend std::ostream& operator<<(std::ostream& os, const Ray& r) { return os << r.ToString(); }
};

// ===========================================================================================================
// The points p with Dot(normal, p) + distance == 0; normal is unit. Plane() is the ground plane (up, 0).
struct Plane {
    Vector3 normal;
    float distance;

    constexpr Plane() : normal(Vector3::up()), distance(0.0f) {}
    // Plane through inPoint facing inNormal.
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // Plane facing inNormal at signed distance d: Dot(normal, p) + d == 0.
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Plane through a, b, c; the normal is Cross(b - a, c - a), so it faces you when a, b, c look clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
        *this = Plane(inNormal, inPoint);
    }
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) { *this = Plane(a, b, c); }
    constexpr Plane flipped() const {
        Plane p;
        p.normal = -normal;
        p.distance = -distance;
        return p;
    }
    constexpr void Flip() { *this = flipped(); }

    // Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    constexpr bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr bool SameSide(const Vector3& a, const Vector3& b) const {
        const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    constexpr Vector3 ClosestPointOnPlane(const Vector3& p) const {
        return p - normal * GetDistanceToPoint(p);
    }

    // Distance along the ray to the plane in `enter`. False, with enter = 0, when the ray is parallel; false,
    // with a negative enter, when the plane is behind the origin.
    constexpr bool Raycast(const Ray& ray, float& enter) const {
        const float vdot = Vector3::Dot(ray.direction, normal);
        const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }

    std::string ToString(int decimals = 2) const {
        return "(normal:" + normal.ToString(decimals) +
               ", distance:" + detail::FormatFloat(distance, decimals) + ")";
    }
    friend std::ostream& operator<<(std::ostream& os, const Plane& p) { return os << p.ToString(); }
};

// ===========================================================================================================
// Axis-aligned box. NB: as in the engine, the constructor takes the SIZE (full edge lengths), while the
// member is the half-size `extents`.
struct Bounds {
    Vector3 center, extents;

    constexpr Bounds() : center(), extents() {}
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void set_size(const Vector3& s) { extents = s * 0.5f; }
    constexpr void set_min(const Vector3& m) { SetMinMax(m, max()); }
    constexpr void set_max(const Vector3& m) { SetMinMax(min(), m); }
    constexpr void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    // Inclusive of the faces.
    constexpr bool Contains(const Vector3& p) const {
        const Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Inclusive: touching boxes intersect.
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 mn = min(), mx = max(), omn = o.min(), omx = o.max();
        return mn.x <= omx.x && mx.x >= omn.x && mn.y <= omx.y && mx.y >= omn.y && mn.z <= omx.z &&
               mx.z >= omn.z;
    }
    // Grows to include the point / the other box.
    constexpr void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& o) {
        Encapsulate(o.center - o.extents);
        Encapsulate(o.center + o.extents);
    }
    // Grows the size by amount on every axis (the extents by half of it).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    // The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& p) const {
        const Vector3 mn = min(), mx = max();
        return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
    }
    // Squared distance from p to the box; 0 inside.
    constexpr float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    // True when the ray meets the box at a distance >= 0; `distance` is where it enters (0 from inside).
    bool IntersectRay(const Ray& ray, float& distance) const {
        const Vector3 mn = min(), mx = max();
        float tmin = Mathf::NegativeInfinity, tmax = Mathf::Infinity;
        for (int i = 0; i < 3; ++i) {
            const float o = ray.origin[i], d = ray.direction[i];
            if (d == 0.0f) {
                if (o < mn[i] || o > mx[i]) return false;
                continue;
            }
            float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
            if (t1 > t2) std::swap(t1, t2);
            tmin = Mathf::Max(tmin, t1);
            tmax = Mathf::Min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (tmax < 0.0f) return false;
        distance = Mathf::Max(tmin, 0.0f);
        return true;
    }
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }

    std::string ToString(int decimals = 2) const {
        return "Center: " + center.ToString(decimals) + ", Extents: " + extents.ToString(decimals);
    }
    // Approximate, through Vector3 ==.
    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
    friend std::ostream& operator<<(std::ostream& os, const Bounds& b) { return os << b.ToString(); }
};

// ===========================================================================================================
// 4x4 matrix, column-major: m[col * 4 + row]; (row, col) reads element m<row><col>. Transforms column
// vectors: M * v. Matrix4x4() is identity; zero() is the zero matrix.
struct Matrix4x4 {
    float m[16];

    constexpr Matrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() { return {Vector4(), Vector4(), Vector4(), Vector4()}; }

    constexpr float operator()(int row, int col) const { return m[Index(row, col)]; }
    constexpr float& operator()(int row, int col) { return m[Index(row, col)]; }
    // Column-major flat index, as the engine's this[index].
    constexpr float operator[](int i) const { return m[CheckedFlat(i)]; }
    constexpr float& operator[](int i) { return m[CheckedFlat(i)]; }

    constexpr Vector4 GetColumn(int c) const {
        return {m[Index(0, c)], m[Index(1, c)], m[Index(2, c)], m[Index(3, c)]};
    }
    constexpr Vector4 GetRow(int r) const {
        return {m[Index(r, 0)], m[Index(r, 1)], m[Index(r, 2)], m[Index(r, 3)]};
    }
    constexpr void SetColumn(int c, const Vector4& v) {
        for (int r = 0; r < 4; ++r) m[Index(r, c)] = v[r];
    }
    constexpr void SetRow(int r, const Vector4& v) {
        for (int c = 0; c < 4; ++c) m[Index(r, c)] = v[c];
    }

    // --- Builders ------------------------------------------------------------------------------------------
    static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 t;
        t.m[12] = v.x, t.m[13] = v.y, t.m[14] = v.z;
        return t;
    }
    static constexpr Matrix4x4 Scale(const Vector3& s) {
        Matrix4x4 t;
        t.m[0] = s.x, t.m[5] = s.y, t.m[10] = s.z;
        return t;
    }
    static constexpr Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3(), q, Vector3::one()); }
    // Translation * Rotation * Scale: scales, then rotates (q assumed unit), then moves to pos.
    static constexpr Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        return {
            Vector4((1.0f - 2.0f * (yy + zz)) * s.x, 2.0f * (xy + wz) * s.x, 2.0f * (xz - wy) * s.x, 0.0f),
            Vector4(2.0f * (xy - wz) * s.y, (1.0f - 2.0f * (xx + zz)) * s.y, 2.0f * (yz + wx) * s.y, 0.0f),
            Vector4(2.0f * (xz + wy) * s.z, 2.0f * (yz - wx) * s.z, (1.0f - 2.0f * (xx + yy)) * s.z, 0.0f),
            Vector4(pos.x, pos.y, pos.z, 1.0f)};
    }
    // The engine's perspective projection (OpenGL style, as its camera projection matrices): view space
    // looks down -Z; a point at z = -near maps to NDC z = -1 and one at z = -far to +1. fov is vertical, in
    // degrees; aspect is width / height.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar) {
        const float cot = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
        const float dz = zNear - zFar;
        Matrix4x4 p = zero();
        p(0, 0) = cot / aspect;
        p(1, 1) = cot;
        p(2, 2) = (zFar + zNear) / dz;
        p(2, 3) = 2.0f * zNear * zFar / dz;
        p(3, 2) = -1.0f;
        return p;
    }
    // Orthographic projection, OpenGL style like Perspective.
    static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                     float zFar) {
        Matrix4x4 o;
        o(0, 0) = 2.0f / (right - left);
        o(1, 1) = 2.0f / (top - bottom);
        o(2, 2) = -2.0f / (zFar - zNear);
        o(0, 3) = -(right + left) / (right - left);
        o(1, 3) = -(top + bottom) / (top - bottom);
        o(2, 3) = -(zFar + zNear) / (zFar - zNear);
        return o;
    }

    // --- Algebra -------------------------------------------------------------------------------------------
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
        return t;
    }
    static constexpr Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }

    constexpr float determinant() const {
        double a[4][4];
        Load(a);
        double det = 1.0;
        for (int c = 0; c < 4; ++c) {
            const int p = PivotRow(a, c);
            if (a[p][c] == 0.0) return 0.0f;
            if (p != c) {
                SwapRows(a, p, c);
                det = -det;
            }
            det *= a[c][c];
            for (int r = c + 1; r < 4; ++r) {
                const double f = a[r][c] / a[c][c];
                for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
            }
        }
        return static_cast<float>(det);
    }

    // General inverse (Gauss-Jordan with partial pivoting, in double). A singular matrix gives zero().
    constexpr Matrix4x4 inverse() const {
        double a[4][4], inv[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        Load(a);
        for (int c = 0; c < 4; ++c) {
            const int p = PivotRow(a, c);
            if (a[p][c] == 0.0) return zero();
            SwapRows(a, p, c);
            SwapRows(inv, p, c);
            const double d = a[c][c];
            for (int k = 0; k < 4; ++k) a[c][k] /= d, inv[c][k] /= d;
            for (int r = 0; r < 4; ++r) {
                if (r == c || a[r][c] == 0.0) continue;
                const double f = a[r][c];
                for (int k = 0; k < 4; ++k) a[r][k] -= f * a[c][k], inv[r][k] -= f * inv[c][k];
            }
        }
        Matrix4x4 out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) out(r, c) = static_cast<float>(inv[r][c]);
        return out;
    }
    static constexpr Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }

    constexpr bool isIdentity() const { return *this == identity(); }

    // Rotation part, for matrices built from a rotation and a positive scale.
    Quaternion rotation() const {
        const Vector4 f = GetColumn(2), u = GetColumn(1);
        return Quaternion::LookRotation(Vector3(f.x, f.y, f.z), Vector3(u.x, u.y, u.z));
    }
    // Lengths of the first three columns (the scale of a TRS with positive scale).
    Vector3 lossyScale() const {
        return {Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
                Vector3(m[8], m[9], m[10]).magnitude()};
    }

    // --- Transforming --------------------------------------------------------------------------------------
    // Full projective transform of a point, with the divide by w.
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = 1.0f / (m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]);
        return {x * w, y * w, z * w};
    }
    // Affine transform of a point (ignores the bottom row): faster for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: the upper 3x3 only, no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 out = zero();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += a.m[k * 4 + r] * b.m[c * 4 + k];
                out.m[c * 4 + r] = s;
            }
        return out;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    // Approximate, column by column through Vector4 == (as the engine).
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int c = 0; c < 4; ++c)
            if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
        return true;
    }

    // Four rows, tab-separated, each ending in a newline.
    std::string ToString(int decimals = 5) const {
        std::string s;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                s += detail::FormatFloat((*this)(r, c), decimals) + (c < 3 ? "\t" : "\n");
        return s;
    }
    friend std::ostream& operator<<(std::ostream& os, const Matrix4x4& a) { return os << a.ToString(); }

private:
    static constexpr int Index(int row, int col) {
        if (row < 0 || row > 3 || col < 0 || col > 3) throw std::out_of_range("Invalid matrix index!");
        return col * 4 + row;
    }
    static constexpr int CheckedFlat(int i) {
        if (i < 0 || i > 15) throw std::out_of_range("Invalid matrix index!");
        return i;
    }
    constexpr void Load(double (&a)[4][4]) const {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) a[r][c] = (*this)(r, c);
    }
    static constexpr int PivotRow(const double (&a)[4][4], int c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if ((a[r][c] < 0 ? -a[r][c] : a[r][c]) > (a[p][c] < 0 ? -a[p][c] : a[p][c])) p = r;
        return p;
    }
    static constexpr void SwapRows(double (&a)[4][4], int i, int j) {
        for (int k = 0; k < 4; ++k) {
            const double t = a[i][k];
            a[i][k] = a[j][k];
            a[j][k] = t;
        }
    }
};

}  // namespace engine

/*
 * Builds the model, view and projection matrices, which act on column vectors, so in a product the
 * right-hand matrix applies first. A new Mat4 is all zeros, and the builders fill in just the
 * cells they need.
 */
#include "desktop/Matrix.h"

#include <cmath>

namespace desktop {

using engine::Quaternion;
using engine::Vector3;

Mat4 Mat4::Identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1.0f;
    return r;
}

Mat4 Mat4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    const Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
    Mat4 r;
    // Each column is a rotated axis times its own scale, which is why scale acts before rotation.
    const Vector3 cols[3] = {ax * s.x, ay * s.y, az * s.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    r.at(3, 3) = 1.0f;
    return r;
}

Mat4 Mat4::View(Vector3 eye, Quaternion q) {
    const Vector3 rgt = q * Vector3::right(), up = q * Vector3::up(), fwd = q * Vector3::forward();
    Mat4 r = Identity();
    // Negating forward mirrors the space, so triangle winding comes out reversed.
    const Vector3 rows[3] = {rgt, up, fwd * -1.0f};
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = rows[i].x;
        r.at(i, 1) = rows[i].y;
        r.at(i, 2) = rows[i].z;
        // Minus the eye's distance along each axis, so the eye itself lands on the origin.
        r.at(i, 3) = -(rows[i].x * eye.x + rows[i].y * eye.y + rows[i].z * eye.z);
    }
    return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    // Dividing by 360 rather than 180 takes half the angle: 60 degrees gives 1 / tan(30°), about
    // 1.73.
    const float t = 1.0f / std::tan(fovY * 3.14159265f / 360.0f);
    Mat4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Maps depth n to -1 and f to 1 after the divide by w; n and f must differ.
    r.at(2, 2) = (f + n) / (n - f);
    r.at(2, 3) = 2.0f * f * n / (n - f);
    r.at(3, 2) = -1.0f;
    return r;
}

Mat4 Mat4::Ortho(float l, float rt, float b, float t) {
    Mat4 r = Identity();
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = -1.0f;
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    return r;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

}  // namespace desktop

#pragma once
// Column-major 4x4 matrices for the GL side: our world is x right, y up, z forward; the view
// matrix turns the camera's forward into GL's -z.
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace desktop {

struct Mat4 {
    std::array<float, 16> m{};  // m[column * 4 + row]

    static Mat4 Identity();
    // Translation, rotation and per-axis scale, applied scale first.
    static Mat4 TRS(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s);
    static Mat4 View(engine::Vector3 eye, engine::Quaternion rotation);
    // Vertical field of view in degrees.
    static Mat4 Perspective(float fovY, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top);
    Mat4 operator*(const Mat4& b) const;
    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
};

}  // namespace desktop

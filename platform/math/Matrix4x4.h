#pragma once
// 4x4 float matrix stored column-major (m[col * 4 + row]) so data() uploads to
// OpenGL as is. Matrices act on column vectors: (a * b) * p applies b first.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include <iosfwd>

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// The identity; the all-zero matrix.
    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();

    /// Entry at row, col (0..3).
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    /// Pointer to the 16 column-major floats (glUniformMatrix4fv with transpose = GL_FALSE).
    const float* data() const { return m; }

    /// One column or row as a Vector4; replace a column.
    Vector4 getColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 getRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void setColumn(int col, const Vector4& v);

    /// Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 translate(const Vector3& offset);
    static Matrix4x4 rotate(const Quaternion& rotation);
    static Matrix4x4 scale(const Vector3& factors);

    /// Product (right operand applied first), matrix times column vector, equality within 1e-6 relative.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    /// The inverse; a singular matrix gives the zero matrix (check determinant() first if that matters).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    /// Full projective transform of a point, divided by w.
    Vector3 multiplyPoint(const Vector3& p) const;
    /// Affine transform of a point (ignores the bottom row; faster, exact for TRS matrices).
    Vector3 multiplyPoint3x4(const Vector3& p) const;
    /// Transforms a direction: rotation and scale, no translation.
    Vector3 multiplyVector(const Vector3& v) const;
    /// Translation part (last column).
    Vector3 getPosition() const { return {m[12], m[13], m[14]}; }

    // Projections. The world and view space are left-handed (+z forward) and GL's
    // normalised device space (x right, y up, z into the screen) is left-handed
    // too, so unlike the usual right-handed GL matrices these do NOT negate z:
    // clip w = +z view, depth -1 at near and +1 at far. Nothing is mirrored, so a
    // triangle keeps the winding it shows from the camera.

    /// Perspective projection; vertical field of view in degrees, near/far distances > 0.
    static Matrix4x4 perspective(float fovYDegrees, float aspect, float nearDistance, float farDistance);
    /// Orthographic projection of the view-space box [left, right] x [bottom, top] x [near, far].
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float nearDistance, float farDistance);
    /// World-to-view matrix of a camera at eye looking at target: view +z toward target, +y toward up.
    static Matrix4x4 lookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up());
};

/// Writes the components in brackets, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& v);

} // namespace engine

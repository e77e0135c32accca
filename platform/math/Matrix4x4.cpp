/*
 * Builds, combines, inverts and applies 4x4 transforms for column vectors, and makes the camera's
 * view and projection matrices. Translation, rotation and scale matrices all come from trs with
 * neutral values for the other parts. The determinant and the inverse share one set of 2x2 minors,
 * so both judge singularity from the same numbers. A default-constructed matrix is the identity,
 * so builders that fill only some entries rely on that, while those needing empty entries start
 * from zero().
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {
// Entries this close, relative to their size (or absolutely below 1), count as equal in operator==.
constexpr float kEqualTolerance = 1e-6f;
} // namespace

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (float& v : r.m) v = 0.0f;
    return r;
}

void Matrix4x4::setColumn(int col, const Vector4& v) {
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
}

Matrix4x4 Matrix4x4::trs(const Vector3& p, const Quaternion& q, const Vector3& s) {
    // Columns are the rotated, scaled basis vectors; the last column is the position.
    Matrix4x4 r;
    // The axis columns get w = 0 and the position gets w = 1, which makes the bottom row 0, 0, 0,
    // 1. That row is what lets multiplyPoint3x4 skip the divide by w.
    r.setColumn(0, Vector4(q * Vector3(s.x, 0.0f, 0.0f), 0.0f));
    r.setColumn(1, Vector4(q * Vector3(0.0f, s.y, 0.0f), 0.0f));
    r.setColumn(2, Vector4(q * Vector3(0.0f, 0.0f, s.z), 0.0f));
    r.setColumn(3, Vector4(p, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::translate(const Vector3& offset) { return trs(offset, Quaternion::identity(), Vector3::one()); }
Matrix4x4 Matrix4x4::rotate(const Quaternion& rotation) { return trs(Vector3::zero(), rotation, Vector3::one()); }
Matrix4x4 Matrix4x4::scale(const Vector3& factors) { return trs(Vector3::zero(), Quaternion::identity(), factors); }

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r = zero();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
            // Column col of the product is this matrix applied to column col of o. Sums go into a
            // separate matrix, so neither operand changes while it is still being read.
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row) {
        r[row] = (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z + (*this)(row, 3) * v.w;
    }
    return r;
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i) {
        // The floor of 1 keeps the tolerance absolute for small entries, so 0 and 0.0000005 match.
        // Around 1000 the allowed difference grows to about 0.001.
        const float scale = Mathf::max(1.0f, Mathf::max(std::fabs(m[i]), std::fabs(o.m[i])));
        if (std::fabs(m[i] - o.m[i]) > kEqualTolerance * scale) return false;
    }
    return true;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
}

namespace {

// The 2x2 sub-determinants shared by the determinant and the inverse (Laplace expansion
// by the top two rows against the bottom two), computed in double for well-conditioned results.
struct Minors {
    double s[6];
    double c[6];
};

// s comes from rows 0 and 1, c from rows 2 and 3. In both, indices 0 to 5 stand for the column
// pairs 01, 02, 03, 12, 13, 23; the determinant and inverse formulas depend on this order.
Minors minorsOf(const Matrix4x4& a) {
    auto e = [&](int r, int c) { return double(a(r, c)); };
    Minors n;
    n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return n;
}

double determinantOf(const Minors& n) {
    // Each s[i] meets c[5 - i], the minor over the two columns s[i] leaves out: s[0] uses columns
    // 0 and 1, c[5] columns 2 and 3. The signs are those of the Laplace expansion.
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}

} // namespace

float Matrix4x4::determinant() const { return static_cast<float>(determinantOf(minorsOf(*this))); }

Matrix4x4 Matrix4x4::inverse() const {
    const Minors n = minorsOf(*this);
    const double det = determinantOf(n);
    // Only an exact zero or a non-finite determinant counts as singular. A tiny nonzero one still
    // goes through and gives very large entries.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    const double k = 1.0 / det;
    auto e = [&](int r, int c) { return double((*this)(r, c)); };
    const double* s = n.s;
    const double* c = n.c;
    // The adjugate, that is, the cofactors already transposed; multiplying by 1 / det turns it
    // into the inverse. Values stay in double until the final cast, so cancellation between the
    // products costs less precision.
    const double r[4][4] = {
        {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3], -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
         e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3], -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
        {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1], e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
         -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1], e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
        {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0], -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
         e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0], -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
        {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0], e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
         -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0], e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
    };
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) out(row, col) = static_cast<float>(r[row][col] * k);
    }
    return out;
}

Vector3 Matrix4x4::multiplyPoint(const Vector3& p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    // Needs a nonzero w. With a perspective matrix w is the view-space z, so a point in the
    // camera's own plane has no finite result.
    const float inv = 1.0f / h.w;
    return {h.x * inv, h.y * inv, h.z * inv};
}

Vector3 Matrix4x4::multiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::multiplyVector(const Vector3& v) const {
    // Same as multiplying with w = 0: the last column drops out, so moving an object leaves its
    // directions unchanged. The result is not normalised and keeps any scale.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float n, float f) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives more
    // magnification. Only x is divided by aspect, so the vertical field stays fixed when the
    // window widens.
    const float focal = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r = zero();
    r(0, 0) = focal / aspect;
    r(1, 1) = focal;
    // These two entries place depth after the divide by w. With n = 1 and f = 3 they are 2 and -3:
    // z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r(2, 2) = (f + n) / (f - n);
    r(2, 3) = -2.0f * f * n / (f - n);
    r(3, 2) = 1.0f; // w = +z: the camera looks down +z, no flip
    return r;
}

Matrix4x4 Matrix4x4::ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (rt - l);
    r(1, 1) = 2.0f / (t - b);
    r(2, 2) = 2.0f / (f - n); // +z maps to +depth, no flip
    // The offsets centre the box on the origin. For l = 0 and rt = 10, x becomes 0.2 * x - 1,
    // taking 0 to -1 and 10 to 1. Opposite planes must differ, or the divisions fail.
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The camera's own pose, then its inverse; for a rotation the inverse is the transpose.
    const Quaternion pose = Quaternion::lookRotation(target - eye, up);
    const Vector3 right = pose * Vector3::right();
    const Vector3 upAxis = pose * Vector3::up();
    const Vector3 forward = pose * Vector3::forward();
    Matrix4x4 r;
    const Vector3 axes[3] = {right, upAxis, forward};
    for (int row = 0; row < 3; ++row) {
        // Writing the axes as rows is the transpose, so each output coordinate is the point's
        // projection on one camera axis.
        r(row, 0) = axes[row].x;
        r(row, 1) = axes[row].y;
        r(row, 2) = axes[row].z;
        // Subtracts the eye's own projection on this axis, so the eye itself lands on the
        // view-space origin.
        r(row, 3) = -Vector3::dot(axes[row], eye);
    }
    return r;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& v) {
    // Prints by row, as matrices are written on paper, not in the column-major order of m.
    for (int row = 0; row < 4; ++row) out << (row ? "; " : "[") << v.getRow(row);
    return out << "]";
}

} // namespace engine

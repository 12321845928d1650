#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <cmath>

namespace engine {

// 4x4 float matrix, column-major: m[col * 4 + row], so columns are contiguous as graphics APIs
// expect. Vectors are columns and multiply on the right: (a * b) * v applies b first.
// Default construction gives the identity.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Mat4() = default;

    static constexpr Mat4 Identity() { return {}; }
    static constexpr Mat4 Zero() {
        Mat4 r;
        for (float& v : r.m)
            v = 0.0f;
        return r;
    }
    static constexpr Mat4 FromColumns(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3) {
        Mat4 r;
        r.SetColumn(0, c0);
        r.SetColumn(1, c1);
        r.SetColumn(2, c2);
        r.SetColumn(3, c3);
        return r;
    }

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }

    constexpr Vec4 Column(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr void SetColumn(int col, Vec4 c) {
        m[col * 4] = c.x;
        m[col * 4 + 1] = c.y;
        m[col * 4 + 2] = c.z;
        m[col * 4 + 3] = c.w;
    }
    constexpr Vec4 Row(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

    constexpr bool operator==(const Mat4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }

    constexpr Mat4 operator*(const Mat4& b) const {
        Mat4 r = Zero();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += (*this)(row, k) * b(k, col);
                r(row, col) = sum;
            }
        return r;
    }

    constexpr Vec4 operator*(Vec4 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }

    // Transforms a position. For projective matrices the result is divided by w; a point that
    // maps to w == 0 lies at infinity, and its undivided x, y, z are returned instead.
    constexpr Vec3 TransformPoint(Vec3 p) const {
        Vec4 r = *this * Vec4{p, 1.0f};
        if (r.w == 1.0f || r.w == 0.0f)
            return r.Xyz();
        return r.Xyz() / r.w;
    }
    // Transforms a direction or offset: rotation and scale apply, translation does not.
    constexpr Vec3 TransformVector(Vec3 v) const { return (*this * Vec4{v, 0.0f}).Xyz(); }

    constexpr Mat4 Transpose() const {
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                r(row, col) = (*this)(col, row);
        return r;
    }

    float Determinant() const {
        double inv[16];
        return static_cast<float>(Cofactors(inv));
    }

    // General inverse. Writes it to `out` and returns true, or returns false and leaves `out`
    // alone when the matrix is singular (or too close to it for float precision).
    bool TryInverse(Mat4& out) const {
        double inv[16];
        double det = Cofactors(inv);
        // Hadamard: |det| <= product of column lengths. Comparing against that bound makes
        // the test independent of scale, so a tiny but well-formed transform still inverts.
        double bound = 1.0;
        for (int col = 0; col < 4; ++col) {
            double sq = 0.0;
            for (int row = 0; row < 4; ++row)
                sq += static_cast<double>(m[col * 4 + row]) * m[col * 4 + row];
            bound *= std::sqrt(sq);
        }
        if (!(std::fabs(det) > 1e-7 * bound) || !std::isfinite(det))
            return false;
        double invDet = 1.0 / det;
        for (int i = 0; i < 16; ++i)
            out.m[i] = static_cast<float>(inv[i] * invDet);
        return true;
    }

    // General inverse; a singular matrix gives the zero matrix, so the failure shows up as
    // collapsed geometry instead of a plausible-looking wrong transform. Use TryInverse to
    // detect it.
    Mat4 Inverse() const {
        Mat4 r;
        return TryInverse(r) ? r : Zero();
    }

    static constexpr Mat4 Translate(Vec3 t) {
        Mat4 r;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }
    static constexpr Mat4 Scale(Vec3 s) {
        Mat4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        return r;
    }
    static constexpr Mat4 Rotate(Quat q) {
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Mat4 r;
        r(0, 0) = 1.0f - 2.0f * (yy + zz);
        r(0, 1) = 2.0f * (xy - wz);
        r(0, 2) = 2.0f * (xz + wy);
        r(1, 0) = 2.0f * (xy + wz);
        r(1, 1) = 1.0f - 2.0f * (xx + zz);
        r(1, 2) = 2.0f * (yz - wx);
        r(2, 0) = 2.0f * (xz - wy);
        r(2, 1) = 2.0f * (yz + wx);
        r(2, 2) = 1.0f - 2.0f * (xx + yy);
        return r;
    }
    // Scale, then rotate, then translate: the usual object-to-parent transform.
    static constexpr Mat4 TRS(Vec3 t, Quat r, Vec3 s) {
        Mat4 out = Rotate(r);
        for (int row = 0; row < 3; ++row) {
            out(row, 0) *= s.x;
            out(row, 1) *= s.y;
            out(row, 2) *= s.z;
        }
        out.m[12] = t.x;
        out.m[13] = t.y;
        out.m[14] = t.z;
        return out;
    }

    // Projection for a view space looking along +Z (+X right, +Y up) into clip space with depth
    // -1 at `near` and +1 at `far`; clip w is the view depth. Degenerate arguments (fov outside
    // (0, 180), zero aspect, non-positive near, near == far) give the identity rather than a
    // matrix of infinities.
    static Mat4 Perspective(float fovYDegrees, float aspect, float near, float far) {
        if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || aspect == 0.0f || !(near > 0.0f) ||
            near == far)
            return Identity();
        float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
        Mat4 r = Zero();
        r(0, 0) = f / aspect;
        r(1, 1) = f;
        r(2, 2) = (far + near) / (far - near);
        r(2, 3) = -2.0f * far * near / (far - near);
        r(3, 2) = 1.0f;
        return r;
    }

    // Parallel projection of the view-space box into clip space, depth -1 at `near` and +1 at
    // `far` along +Z. A zero-sized box gives the identity.
    static constexpr Mat4 Orthographic(float left, float right, float bottom, float top, float near,
                                       float far) {
        if (left == right || bottom == top || near == far)
            return Identity();
        Mat4 r;
        r(0, 0) = 2.0f / (right - left);
        r(1, 1) = 2.0f / (top - bottom);
        r(2, 2) = 2.0f / (far - near);
        r(0, 3) = -(right + left) / (right - left);
        r(1, 3) = -(top + bottom) / (top - bottom);
        r(2, 3) = -(far + near) / (far - near);
        return r;
    }

    // World-to-view matrix for a camera at `eye` facing `target`: the view looks along +Z, so
    // points in front get positive depth, matching Perspective. Up is chosen as in
    // Quat::LookRotation; eye == target keeps the world axes.
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up) {
        Quat q = Quat::LookRotation(target - eye, up);
        Vec3 r = q * Vec3::Right(), u = q * Vec3::Up(), f = q * Vec3::Forward();
        // The inverse of the camera's rotation and translation: its axes become the rows.
        return FromColumns({r.x, u.x, f.x, 0}, {r.y, u.y, f.y, 0}, {r.z, u.z, f.z, 0},
                           {-Vec3::Dot(r, eye), -Vec3::Dot(u, eye), -Vec3::Dot(f, eye), 1});
    }

private:
    // Fills `inv` with the adjugate (transposed cofactors) and returns the determinant, in
    // double so near-singular but valid matrices keep their precision.
    double Cofactors(double inv[16]) const {
        double a[16];
        for (int i = 0; i < 16; ++i)
            a[i] = m[i];
        // 2x2 minors of the top two and bottom two rows (rows indexed within each column).
        auto s = [&](int c0, int c1, int r0, int r1) {
            return a[c0 * 4 + r0] * a[c1 * 4 + r1] - a[c1 * 4 + r0] * a[c0 * 4 + r1];
        };
        double s0 = s(0, 1, 0, 1), s1 = s(0, 2, 0, 1), s2 = s(0, 3, 0, 1);
        double s3 = s(1, 2, 0, 1), s4 = s(1, 3, 0, 1), s5 = s(2, 3, 0, 1);
        double c5 = s(2, 3, 2, 3), c4 = s(1, 3, 2, 3), c3 = s(1, 2, 2, 3);
        double c2 = s(0, 3, 2, 3), c1 = s(0, 2, 2, 3), c0 = s(0, 1, 2, 3);
        double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
        auto e = [&](int row, int col) { return a[col * 4 + row]; };
        // inv(row, col) stored column-major.
        auto set = [&](int row, int col, double v) { inv[col * 4 + row] = v; };
        set(0, 0, e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3);
        set(0, 1, -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3);
        set(0, 2, e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3);
        set(0, 3, -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3);
        set(1, 0, -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1);
        set(1, 1, e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1);
        set(1, 2, -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1);
        set(1, 3, e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1);
        set(2, 0, e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0);
        set(2, 1, -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0);
        set(2, 2, e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0);
        set(2, 3, -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0);
        set(3, 0, -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0);
        set(3, 1, e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0);
        set(3, 2, -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0);
        set(3, 3, e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0);
        return det;
    }
};

} // namespace engine

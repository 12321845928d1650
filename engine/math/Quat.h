#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vec3.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Unit quaternion (x, y, z, w). Multiplication order: (a * b) rotates by b first, then a.
// Rotations follow the world axes: +X right, +Y up, +Z forward; a positive angle about Up turns
// Forward toward Right.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    constexpr bool operator==(const Quat&) const = default;

    constexpr Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }

    constexpr Vec3 operator*(Vec3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }

    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    // For unit quaternions the inverse is the conjugate.
    constexpr Quat Inverse() const { return Conjugate(); }

    static constexpr float Dot(Quat a, Quat b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    Quat Normalized() const {
        float len = std::sqrt(Dot(*this, *this));
        if (len < 1e-12f)
            return Identity();
        return {x / len, y / len, z / len, w / len};
    }

    // A zero axis names no rotation, so it gives the identity rather than a non-unit quaternion.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        if (n == Vec3::Zero())
            return Identity();
        float half = degrees * kDegToRad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    // Rotation by Euler angles in degrees, applied z first, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
               AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }

    // The inverse of Euler: angles in degrees, each in [0, 360). At gimbal lock (x at +-90)
    // only y +- z is defined; z is then reported as 0.
    Vec3 ToEuler() const {
        Quat q = Normalized();
        // Rotation matrix entries needed for R = Ry * Rx * Rz.
        float m12 = 2.0f * (q.y * q.z - q.x * q.w);
        float sinX = Clamp(-m12, -1.0f, 1.0f);
        float ex, ey, ez;
        if (std::fabs(sinX) < 0.9999995f) {
            float m02 = 2.0f * (q.x * q.z + q.y * q.w);
            float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
            float m10 = 2.0f * (q.x * q.y + q.z * q.w);
            float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
            ex = std::asin(sinX);
            ey = std::atan2(m02, m22);
            ez = std::atan2(m10, m11);
        } else {
            float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
            float m20 = 2.0f * (q.x * q.z - q.y * q.w);
            ex = sinX > 0 ? kPi * 0.5f : -kPi * 0.5f;
            ey = std::atan2(-m20, m00);
            ez = 0.0f;
        }
        return {Repeat(ex * kRadToDeg, 360.0f), Repeat(ey * kRadToDeg, 360.0f),
                Repeat(ez * kRadToDeg, 360.0f)};
    }
    Vec3 EulerAngles() const { return ToEuler(); }

    // Rotation taking the unit axes to the given orthonormal basis (+X to right, +Y to up,
    // +Z to forward).
    static Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
        float m00 = right.x, m10 = right.y, m20 = right.z;
        float m01 = up.x, m11 = up.y, m21 = up.z;
        float m02 = forward.x, m12 = forward.y, m22 = forward.z;
        float trace = m00 + m11 + m22;
        Quat q;
        // Pick the largest diagonal term so the square root never sees a tiny value.
        if (trace > 0.0f) {
            float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.Normalized();
    }

    // Shortest-arc rotation turning direction `from` onto direction `to`. Opposite directions
    // turn half a circle about some axis perpendicular to `from`; a zero input gives identity.
    static Quat FromToRotation(Vec3 from, Vec3 to) {
        Vec3 f = from.Normalized();
        Vec3 t = to.Normalized();
        if (f == Vec3::Zero() || t == Vec3::Zero())
            return Identity();
        float d = Vec3::Dot(f, t);
        if (d < -0.999999f) {
            Vec3 axis = Vec3::Cross(Vec3::Right(), f);
            if (axis.SqrLength() < 1e-6f)
                axis = Vec3::Cross(Vec3::Up(), f);
            axis = axis.Normalized();
            return {axis.x, axis.y, axis.z, 0.0f};
        }
        // The half-way quaternion: (f x t, 1 + f.t) normalised has half the angle between them.
        Vec3 c = Vec3::Cross(f, t);
        return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
    }

    // Rotation whose +Z points along `forward` and whose +Y is as close to `up` as possible.
    // A zero forward gives identity; when `up` is zero or parallel to `forward` the result is the
    // shortest arc from +Z, which still faces `forward`.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up()) {
        Vec3 f = forward.Normalized();
        if (f == Vec3::Zero())
            return Identity();
        Vec3 r = Vec3::Cross(up, f);
        // Below about 0.01 degrees between them the cross product is mostly rounding noise.
        if (r.SqrLength() <= 1e-8f * up.SqrLength())
            return FromToRotation(Vec3::Forward(), f);
        r = r.Normalized();
        return FromBasis(r, Vec3::Cross(f, r), f);
    }

    // Angle in degrees within [0, 180] between the two orientations.
    static float Angle(Quat a, Quat b) {
        Quat d = a.Conjugate() * b;
        float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // atan2 stays precise for small angles where acos(dot) loses most of its digits.
        return 2.0f * std::atan2(s, std::fabs(d.w)) * kRadToDeg;
    }

    // Normalised linear blend along the shorter path; t clamped to [0, 1].
    static Quat Lerp(Quat a, Quat b, float t) {
        t = Clamp01(t);
        float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                    a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
            .Normalized();
    }

    // Constant-speed blend along the shorter arc; t clamped to [0, 1].
    static Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

    // As Slerp, but t outside [0, 1] keeps turning past either end.
    static Quat SlerpUnclamped(Quat a, Quat b, float t) {
        float cosTheta = Dot(a, b);
        if (cosTheta < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            cosTheta = -cosTheta;
        }
        float wa, wb;
        if (cosTheta > 0.9995f) {
            // Nearly equal: sin(theta) is too small to divide by, and a straight blend is exact
            // enough.
            wa = 1.0f - t;
            wb = t;
        } else {
            float theta = std::acos(cosTheta);
            float sinTheta = std::sin(theta);
            wa = std::sin((1.0f - t) * theta) / sinTheta;
            wb = std::sin(t * theta) / sinTheta;
        }
        return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
            .Normalized();
    }

    // Turns `from` toward `to` by at most `maxDegrees`, never overshooting. A negative step does
    // not move.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
        float angle = Angle(from, to);
        if (angle == 0.0f)
            return to;
        float t = std::max(maxDegrees, 0.0f) / angle;
        return t >= 1.0f ? to : SlerpUnclamped(from, to, t);
    }
};

} // namespace engine

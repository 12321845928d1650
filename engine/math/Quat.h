#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vec3.h"

#include <cmath>

namespace engine {

// Unit quaternion (x, y, z, w). Multiplication order: (a * b) rotates by b first, then a.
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

    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    Quat Normalized() const {
        float len = std::sqrt(Dot(*this, *this));
        if (len < 1e-12f)
            return Identity();
        return {x / len, y / len, z / len, w / len};
    }

    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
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
};

} // namespace engine

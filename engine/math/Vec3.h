#pragma once

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Zero stays zero rather than turning into NaNs.
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-12f ? *this / len : Vec3{};
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

    // Unsigned angle between the two directions, in degrees within [0, 180]; 0 if either is
    // zero. atan2 keeps small angles precise where acos of a dot product would not.
    static float Angle(Vec3 a, Vec3 b) {
        float c = Cross(a, b).Length();
        float d = Dot(a, b);
        if (c == 0.0f && d == 0.0f)
            return 0.0f;
        return std::atan2(c, d) * kRadToDeg;
    }

    // The part of v along `onNormal` (which need not be unit length); zero for a zero normal.
    static Vec3 Project(Vec3 v, Vec3 onNormal) {
        float sqr = onNormal.SqrLength();
        if (sqr < 1e-24f)
            return Zero();
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    // The part of v lying in the plane through the origin with normal `planeNormal`.
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

    // v shortened to at most `maxLength`, direction kept. A negative limit counts as zero.
    static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
        float limit = std::max(maxLength, 0.0f);
        if (v.SqrLength() <= limit * limit)
            return v;
        return v.Normalized() * limit;
    }

    // Steps `current` toward `target` by at most `maxDistance` without overshooting. A negative
    // step does not move.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
        Vec3 delta = target - current;
        float dist = delta.Length();
        float step = std::max(maxDistance, 0.0f);
        if (dist <= step || dist == 0.0f)
            return target;
        return current + delta * (step / dist);
    }

    static constexpr Vec3 Min(Vec3 a, Vec3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vec3 Max(Vec3 a, Vec3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

} // namespace engine

#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Where v sits between a and b (0 at a, 1 at b), clamped; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Wraps v into [0, length). Unlike fmod the result is never negative, so angles wrap cleanly.
inline float Repeat(float v, float length) {
    float r = v - std::floor(v / length) * length;
    // Rounding can land exactly on `length` for tiny negative inputs.
    return r >= length ? 0.0f : r;
}

// Shortest signed difference from angle `current` to `target`, in degrees within [-180, 180).
inline float DeltaAngle(float current, float target) {
    return Repeat(target - current + 180.0f, 360.0f) - 180.0f;
}

// Steps `current` toward `target` by at most `maxDelta` without overshooting. A negative step
// does not move.
inline float MoveTowards(float current, float target, float maxDelta) {
    float d = target - current;
    float step = std::max(maxDelta, 0.0f);
    return std::fabs(d) <= step ? target : current + (d > 0 ? step : -step);
}

// Equality within a tolerance scaled to the operands, for comparisons after float arithmetic.
inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

} // namespace engine

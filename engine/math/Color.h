#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vec4.h"

namespace engine {

// Linear RGBA, each channel nominally in [0, 1]. Values outside that range are kept (blends and
// over-bright tints need them); Clamped() brings them back.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Channel-wise product: tinting.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Clamped() const { return {Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a)}; }
    constexpr Vec4 ToVec4() const { return {r, g, b, a}; }

    // Blend with t clamped to [0, 1].
    static Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return from + (to - from) * t;
    }
};

} // namespace engine

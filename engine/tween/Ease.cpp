/*
 * Turns a time fraction into curve progress and maps curves to and from their names. EvaluateEase
 * is the way in for tweens: it settles the ends and NaN itself, so Evaluate and the helpers below
 * only see t strictly between 0 and 1. Evaluate then picks one formula per enumerator, with the
 * polynomial and bounce curves sharing helpers. The name functions use the enum value as an index
 * into one table. Nothing here keeps state.
 */
#include "engine/tween/Ease.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kBack = 1.70158f;            // overshoot of the Back curves
constexpr float kBackInOut = kBack * 1.525f; // the same overshoot, spread over two halves
// Angular factors of the elastic sines. With 10t inside the sine, 2π/3 gives one swing per 0.3 of
// t; with 20t, 2π/4.5 gives one per 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Indexed by the enum value, so the order must match Ease exactly. An enumerator added without a
// name here would leave a null entry, which EaseFromName would then compare against.
constexpr const char* kNames[kEaseCount] = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
    "InOutBounce",
};

float Pow(float base, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= base;
    return r;
}

float Exp2(float x) {
    return std::exp2(x);
}

// Polynomial family of degree n: InPow = t^n and its mirrored forms.
float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// The halves meet at 0.5, where both formulas give 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 =
// 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas of equal steepness that meet at height 1. Since 7.5625 is 2.75 squared, the first
// reaches 1 at t = 1 / 2.75. Each later one is centred on its own span and raised by what its
// half-width lacks: the second is 0.5 / 2.75 wide on either side, which yields 0.25, hence + 0.75.
// Changing one constant alone opens a jump between the pieces.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1)
        return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        return Exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - Exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? Exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - Exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        // The root needs t * t <= 1, which holds because EvaluateEase has already dealt with t
        // outside the range.
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        return -Exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
        // The 0.75 offset puts the sine at -1 when t is 0, so the curve leaves from 0. At t = 0.15
        // the sine is +1 and the result is 1 + 2^-1.5, about 1.35.
        return Exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f
                   ? -(Exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                         2.0f
                   : Exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) /
                             2.0f +
                         1.0f;
    case Ease::InBack:
        // Negative while t is below kBack / (kBack + 1), about 0.63: t = 0.5 gives 0.338 - 0.425 =
        // -0.088. Callers must cope with progress outside 0 to 1.
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
        return 1.0f + (kBack + 1.0f) * Pow(t - 1.0f, 3) + kBack * Pow(t - 1.0f, 2);
    case Ease::InOutBack:
        return t < 0.5f ? (Pow(2.0f * t, 2) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                        : (Pow(2.0f * t - 2.0f, 2) *
                               ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
                           2.0f) /
                              2.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, such as a cast integer; it plays as Linear.
    return t;
}

} // namespace

float EvaluateEase(Ease ease, float t) {
    // Several curves only approach their ends (the exponentials never reach 0 or 1, the
    // polynomials leave float residue), so the ends are pinned: a tween must start and land
    // exactly. NaN reads as the start.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return Evaluate(ease, t);
}

// The match is exact and case-sensitive; an empty or unknown name gives nullopt, leaving the
// fallback to the caller.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kNames[i])
            return static_cast<Ease>(i);
    return std::nullopt;
}

// The range check lets a cast integer be printed without reading past the table. The result is a
// string literal, so it stays valid for the whole run.
const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

} // namespace engine

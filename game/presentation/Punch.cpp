#include "game/presentation/Punch.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace game {

namespace {

// The peak of (1 - u)^2 sin(3 pi u), so the wobble's peak is 1.
constexpr float kPeak = 0.7163969f;

} // namespace

float Punch(float u) {
    if (!(u > 0.0f) || u >= 1.0f)
        return 0.0f;
    const float rest = 1.0f - u;
    return rest * rest * std::sin(3.0f * engine::kPi * u) / kPeak;
}

} // namespace game

#pragma once

#include "engine/math/Vec3.h"

#include <limits>

namespace game::attack {

// How long the points count when a fight starts them, seconds.
inline constexpr float kScoreCountTime = 0.3f;
// The pause after the blow before a fight is over, milliseconds.
inline constexpr int kAfterBlowMs = 200;
// How far short of a guard or a castle the hero stops, world units.
inline constexpr float kStopShort = 0.5f;

// A wait in whole milliseconds, truncated toward zero, computed in single precision like every
// fight's own time, so a points step and a fight of the same length end together. Nothing to
// wait for a negative or undefined time; beyond the range of int, the longest wait.
inline int WaitMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (!(ms > 0))
        return 0;
    constexpr float kMost = static_cast<float>(std::numeric_limits<int>::max());
    return ms >= kMost ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

// The unit vector from `from` to `to`; zero when they (nearly) coincide.
inline engine::Vec3 Direction(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 v = to - from;
    const float length = v.Length();
    return length <= 0.00001f ? engine::Vec3::Zero() : v / length;
}

// Where a hero standing at `hero` attacks a guard or castle standing at `target`: short of it
// on the line between them.
inline engine::Vec3 AttackSpot(engine::Vec3 target, engine::Vec3 hero) {
    return target - Direction(hero, target) * kStopShort;
}

} // namespace game::attack

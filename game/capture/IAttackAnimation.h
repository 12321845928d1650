#pragma once

#include "engine/async/Task.h"
#include "engine/math/Vec3.h"

#include <functional>

namespace game {

class Hero;

// The fight a pin plays when attacked, carried by every pin.
class IAttackAnimation {
public:
    virtual ~IAttackAnimation() = default;
    // Completes when the animation is over; calls `onStartScoreCount(duration)` exactly once
    // (when set), when the points are to start counting.
    virtual engine::Task<> Animate(Hero* hero, bool ifCanWin,
                                   std::function<void(float)> onStartScoreCount) = 0;
    // Where the hero stands to attack this pin, in world space.
    virtual engine::Vec3 GetAnimationPosition(Hero* hero) = 0;
};

} // namespace game

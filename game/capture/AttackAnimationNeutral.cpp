#include "game/capture/AttackAnimationNeutral.h"

#include "engine/async/Delay.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kScoreCountTime = 0.3f;

// Whole milliseconds, truncated; nothing to wait for a negative or undefined time.
int Milliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (!(ms > 0)) // negative or not a number: no wait
        return 0;
    // Beyond the range of int the conversion would be undefined: the longest wait instead.
    constexpr float kMost = static_cast<float>(std::numeric_limits<int>::max());
    return ms >= kMost ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

} // namespace

engine::Task<> AttackAnimationNeutral::Animate(Hero* hero, bool /*ifCanWin*/,
                                               std::function<void(float)> onStartScoreCount) {
    engine::Handle<Hero> target(hero);
    const int wait = Milliseconds(_animTime);
    if (onStartScoreCount)
        onStartScoreCount(kScoreCountTime);
    if (target)
        if (Character* character = target->Character())
            character->PlayAnim(HeroAnimator::State::Happy);
    co_await engine::Delay(wait);
}

engine::Vec3 AttackAnimationNeutral::GetAnimationPosition(Hero* /*hero*/) {
    return GetTransform().Position();
}

} // namespace game

/*
 * Starts the score count with the shared fixed duration, sets off the hero's happy animation and
 * waits out its own time; at 0.5 s the wait ends 200 ms after the count.
 */
#include "game/capture/AttackAnimationNeutral.h"

#include "engine/async/Delay.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/capture/AttackTiming.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"

namespace game {

engine::Task<> AttackAnimationNeutral::Animate(Hero* hero, bool /*ifCanWin*/,
                                               std::function<void(float)> onStartScoreCount) {
    // The callback runs before the hero is used, so the hero is held by handle and tested
    // afterwards.
    engine::Handle<Hero> target(hero);
    const int wait = attack::WaitMilliseconds(_animTime);
    if (onStartScoreCount)
        onStartScoreCount(attack::kScoreCountTime);
    if (target)
        if (Character* character = target->Character())
            character->PlayAnim(HeroAnimator::State::Happy);
    co_await engine::Delay(wait);
}

engine::Vec3 AttackAnimationNeutral::GetAnimationPosition(Hero* /*hero*/) {
    return GetTransform().Position();
}

} // namespace game

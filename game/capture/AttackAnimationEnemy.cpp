#include "game/capture/AttackAnimationEnemy.h"

#include "engine/async/Delay.h"
#include "engine/core/Transform.h"
#include "game/capture/AttackTiming.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/Hero.h"
#include "game/level/PinPoint.h"

namespace game {

engine::Task<> AttackAnimationEnemy::Animate(Hero* hero, bool ifCanWin,
                                             std::function<void(float)> onStartScoreCount) {
    // Held weakly: the level (and with it the enemy and the pin) or the hero may go meanwhile.
    engine::Handle<Hero> attacker(hero);
    engine::Handle<Character> enemy = _enemy;
    engine::Handle<PinPoint> pin = _pin;
    const float kick = _kickForce;
    const int wait = attack::WaitMilliseconds(_animTime);

    const engine::Vec3 heroPos = attacker ? attacker->GetTransform().Position() : engine::Vec3{};
    const engine::Vec3 d = attacker && enemy
                               ? attack::Direction(heroPos, enemy->GetTransform().Position())
                               : engine::Vec3{};

    if (enemy && attacker)
        if (CharacterMove* move = enemy->CharacterMove())
            move->LookAt(heroPos);
    if (ifCanWin) {
        if (Character* body = attacker ? attacker->Character() : nullptr)
            body->PlayAnim(HeroAnimator::State::Punch);
    } else if (enemy) {
        enemy->PlayAnim(HeroAnimator::State::Punch);
    }
    if (onStartScoreCount)
        onStartScoreCount(attack::kScoreCountTime);

    co_await engine::Delay(wait);
    // A figure that is missing is not thrown, but the crown still goes to the hero (the won
    // fight counts it) and the fight keeps its length, which the points step relies on to hand
    // the pin over before the outcome is announced.
    OnBlow.Raise(pin.Get(), ifCanWin);
    if (ifCanWin) {
        if (pin)
            pin->TakeCrownAnimation();
        if (enemy)
            enemy->Kill(engine::Vec3{d.x, 1.6f, d.z} * kick);
    } else if (Character* body = attacker ? attacker->Character() : nullptr) {
        body->Kill(engine::Vec3{-d.x, 0.6f, -d.z} * kick);
    }
    co_await engine::Delay(attack::kAfterBlowMs);
}

engine::Vec3 AttackAnimationEnemy::GetAnimationPosition(Hero* hero) {
    if (!_enemy)
        return GetTransform().Position();
    const engine::Vec3 e = _enemy->GetTransform().Position();
    if (!hero)
        return e;
    return attack::AttackSpot(e, hero->GetTransform().Position());
}

} // namespace game

#include "game/capture/AttackAnimationEnemy.h"

#include "engine/async/Delay.h"
#include "engine/core/Transform.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/Hero.h"
#include "game/level/PinPoint.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kScoreCountTime = 0.3f;
constexpr int kAfterBlowMs = 200;
constexpr float kStopShort = 0.5f;

int Milliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (!(ms > 0)) // negative or not a number: no wait
        return 0;
    // Beyond the range of int the conversion would be undefined: the longest wait instead.
    constexpr float kMost = static_cast<float>(std::numeric_limits<int>::max());
    return ms >= kMost ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

// The unit vector from `from` to `to`; zero when they (nearly) coincide.
engine::Vec3 Direction(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 v = to - from;
    const float length = v.Length();
    return length <= 0.00001f ? engine::Vec3::Zero() : v / length;
}

} // namespace

engine::Task<> AttackAnimationEnemy::Animate(Hero* hero, bool ifCanWin,
                                             std::function<void(float)> onStartScoreCount) {
    // Held weakly: the level (and with it the enemy and the pin) or the hero may go meanwhile.
    engine::Handle<Hero> attacker(hero);
    engine::Handle<Character> enemy = _enemy;
    engine::Handle<PinPoint> pin = _pin;
    const float kick = _kickForce;
    const int wait = Milliseconds(_animTime);

    const engine::Vec3 heroPos = attacker ? attacker->GetTransform().Position() : engine::Vec3{};
    const engine::Vec3 d =
        attacker && enemy ? Direction(heroPos, enemy->GetTransform().Position()) : engine::Vec3{};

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
        onStartScoreCount(kScoreCountTime);

    co_await engine::Delay(wait);
    // A figure that is missing is not thrown, but the crown still goes to the hero (the won
    // fight counts it) and the fight keeps its length, which the points step relies on to hand
    // the pin over before the outcome is announced.
    if (ifCanWin) {
        if (pin)
            pin->TakeCrownAnimation();
        if (enemy)
            enemy->Kill(engine::Vec3{d.x, 1.6f, d.z} * kick);
    } else if (Character* body = attacker ? attacker->Character() : nullptr) {
        body->Kill(engine::Vec3{-d.x, 0.6f, -d.z} * kick);
    }
    co_await engine::Delay(kAfterBlowMs);
}

engine::Vec3 AttackAnimationEnemy::GetAnimationPosition(Hero* hero) {
    if (!_enemy)
        return GetTransform().Position();
    const engine::Vec3 e = _enemy->GetTransform().Position();
    if (!hero)
        return e;
    return e - Direction(hero->GetTransform().Position(), e) * kStopShort;
}

} // namespace game

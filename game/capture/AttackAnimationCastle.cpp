#include "game/capture/AttackAnimationCastle.h"

#include "engine/async/Delay.h"
#include "engine/core/Transform.h"
#include "game/capture/AttackTiming.h"
#include "game/capture/CastleViewController.h"
#include "game/capture/EnemyCastle.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"

namespace game {

engine::Task<> AttackAnimationCastle::Animate(Hero* hero, bool ifCanWin,
                                              std::function<void(float)> onStartScoreCount) {
    // Held weakly: the level (and with it the castle) or the hero may go meanwhile.
    engine::Handle<Hero> attacker(hero);
    engine::Handle<CastleViewController> castle = _castleController;
    const float kick = _kickForce;
    const int wait = attack::WaitMilliseconds(_animTime);

    const EnemyCastle* model = castle ? castle->Castle() : nullptr;
    const engine::Vec3 d = attacker && model
                               ? attack::Direction(attacker->GetTransform().Position(),
                                                   model->GetTransform().Position())
                               : engine::Vec3{};

    if (ifCanWin)
        if (Character* body = attacker ? attacker->Character() : nullptr)
            body->PlayAnim(HeroAnimator::State::Punch);
    if (onStartScoreCount)
        onStartScoreCount(attack::kScoreCountTime);

    co_await engine::Delay(wait);
    // Whatever is missing is skipped, but the assault keeps its length, which the points step
    // relies on to hand the pin over before the outcome is announced.
    if (ifCanWin) {
        // Only the direction counts: the debris speed is the emitter's own.
        if (castle)
            castle->Kill(engine::Vec3{d.x, 0, d.z});
    } else if (Character* body = attacker ? attacker->Character() : nullptr) {
        body->Kill(engine::Vec3{-d.x, 0.6f, -d.z} * kick);
    }
    co_await engine::Delay(attack::kAfterBlowMs);
}

engine::Vec3 AttackAnimationCastle::GetAnimationPosition(Hero* hero) {
    const EnemyCastle* model = _castleController ? _castleController->Castle() : nullptr;
    if (!model)
        return GetTransform().Position();
    const engine::Vec3 e = model->GetTransform().Position();
    if (!hero)
        return e;
    return attack::AttackSpot(e, hero->GetTransform().Position());
}

} // namespace game

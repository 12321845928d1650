#include "game/capture/PointsInteraction.h"

#include "engine/async/Delay.h"
#include "engine/log/Log.h"
#include "game/capture/AttackTiming.h"
#include "game/capture/IAttackAnimation.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace game {

namespace {

// Scores are 32-bit; a sum or product beyond that stops at the bound instead of wrapping.
int Clamp(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

struct Outcome {
    int hero;
    int pin;
};

// The rule table: hero score and pin points after an attack decided as `won`.
Outcome Resolve(PinType type, bool won, int s, int p) {
    const std::int64_t S = s, P = p;
    switch (type) {
    case PinType::Neutral:
        return {Clamp(S + P), 0};
    case PinType::Enemy: {
        const std::int64_t m = std::min(S, P);
        return {Clamp(S - m), Clamp(P - m)};
    }
    case PinType::MultX2:
        return {Clamp(2 * S), -1};
    case PinType::MultX3:
        return {Clamp(3 * S), -1};
    case PinType::EnemyAdd:
        return won ? Outcome{Clamp(S + P), 0} : Outcome{0, Clamp(P + S)};
    }
    return {s, p};
}

} // namespace

void PointsInteraction::OnCreated() {
    EventsManager::OnAttackPoint.Subscribe(this, &PointsInteraction::OnAttackPoint);
    subscribed_ = true;
}

void PointsInteraction::OnDestroyed() {
    if (!subscribed_)
        return;
    EventsManager::OnAttackPoint.Unsubscribe(this, &PointsInteraction::OnAttackPoint);
    subscribed_ = false;
}

Hero* PointsInteraction::_hero() const {
    return HeroController::CurrentHero();
}

bool PointsInteraction::IfCanWin(const PinPoint* pin2) const {
    if (!pin2)
        return false;
    const Hero* hero = _hero();
    // Without a hero no score beats a pin that fights back (the lowest score beats nothing).
    return IfCanWin(*pin2, hero ? hero->Score : std::numeric_limits<int>::min());
}

bool PointsInteraction::IfCanWin(const PinPoint& pin, int heroScore) {
    if (pin.Type() == PinType::Enemy || pin.Type() == PinType::EnemyAdd)
        return heroScore > pin.Points();
    return true;
}

void PointsInteraction::OnAttackPoint(PinPoint* /*pin1*/, PinPoint* pin2) {
    Attack(pin2).Detach();
}

engine::Task<> PointsInteraction::Attack(engine::Handle<PinPoint> pin2) {
    if (!pin2)
        co_return;
    const bool result = co_await AttackPoint(pin2.Get());
    // A level unloaded during the fight took the pin with it: nothing is left to announce.
    if (!pin2)
        co_return;
    if (result)
        pin2->TryTakeCrownScore();
    EventsManager::OnPointCaptured.Raise(pin2.Get(), result);
}

engine::Task<bool> PointsInteraction::AttackPoint(PinPoint* pin) {
    engine::Handle<PinPoint> pin2 = pin;
    if (!pin2)
        co_return false;
    if (pin2->IfConquered())
        co_return true;
    const bool ifCanWin = IfCanWin(pin2.Get());
    IAttackAnimation* animation = pin2->AttackAnimation();
    engine::Handle<Hero> hero = _hero();
    if (!animation) {
        // A pin without a fight still counts its points, at once.
        engine::Log::Warning("PointsInteraction: the attacked pin has no attack animation");
        ChangePoints(pin2.Get(), ifCanWin, 0);
        co_return ifCanWin;
    }
    engine::Handle<PointsInteraction> self = this;
    // Named, not a temporary of the co_await expression: g++ 12 destroys such temporaries a
    // second time when the frame resumes, and the handles captured here would be released twice.
    std::function<void(float)> onStartScoreCount = [self, pin2, ifCanWin](float time) {
        if (self)
            self->ChangePoints(pin2.Get(), ifCanWin, time);
    };
    engine::Task<> fight = animation->Animate(hero.Get(), ifCanWin, std::move(onStartScoreCount));
    co_await fight;
    co_return ifCanWin;
}

void PointsInteraction::ChangePoints(PinPoint* pin2, bool ifCanWin, float time) {
    PointsStep(pin2, ifCanWin, time).Detach();
}

engine::Task<> PointsInteraction::PointsStep(engine::Handle<PinPoint> pin2, bool ifCanWin,
                                             float time) {
    Hero* hero = _hero();
    if (!pin2 || !hero)
        co_return;
    const Outcome after = Resolve(pin2->Type(), ifCanWin, hero->Score, pin2->Points());
    hero->SetScore(after.hero, time);
    if (after.pin != pin2->Points())
        pin2->SetPoints(after.pin, time);
    co_await engine::Delay(attack::WaitMilliseconds(time));
    if (ifCanWin && pin2)
        pin2->SetOwnerType(PinOwnerType::HeroCurrent);
}

} // namespace game

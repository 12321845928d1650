#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Event.h"
#include "game/capture/IAttackAnimation.h"

namespace game {

class Character;
class PinPoint;

// The fight with the guard of an enemy pin: the winner punches, the loser is thrown as a
// ragdoll; a won fight also sends the pin's crown to the hero.
class AttackAnimationEnemy : public engine::Component, public IAttackAnimation {
public:
    // The blow that ends a fight, as the beaten figure is thrown: the pin fought over and
    // whether the hero won. For what the player sees and hears; nothing in the game's flow
    // listens.
    static inline engine::Event<PinPoint*, bool> OnBlow;

    engine::Handle<PinPoint> _pin;
    engine::Handle<Character> _enemy;
    float _kickForce = 5.0f;
    float _animTime = 0.4f; // seconds; at least 0.1

    engine::Task<> Animate(Hero* hero, bool ifCanWin,
                           std::function<void(float)> onStartScoreCount) override;
    // Half a unit short of the enemy, on the line from the hero.
    engine::Vec3 GetAnimationPosition(Hero* hero) override;
};

} // namespace game

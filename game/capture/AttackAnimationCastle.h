#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/capture/IAttackAnimation.h"

namespace game {

class CastleViewController;

// The assault on a castle: a won one blows the castle up, a lost one throws the hero back.
class AttackAnimationCastle : public engine::Component, public IAttackAnimation {
public:
    engine::Handle<CastleViewController> _castleController;
    float _kickForce = 5.0f;
    float _animTime = 0.4f; // seconds; at least 0.1

    engine::Task<> Animate(Hero* hero, bool ifCanWin,
                           std::function<void(float)> onStartScoreCount) override;
    // Half a unit short of the castle model, on the line from the hero.
    engine::Vec3 GetAnimationPosition(Hero* hero) override;
};

} // namespace game

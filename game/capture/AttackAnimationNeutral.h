#pragma once

#include "engine/core/Component.h"
#include "game/capture/IAttackAnimation.h"

namespace game {

// The fight on a neutral pin: always won, the hero cheers while the points count.
class AttackAnimationNeutral : public engine::Component, public IAttackAnimation {
public:
    float _animTime = 0.5f; // seconds; at least 0.3 so the points finish counting first

    engine::Task<> Animate(Hero* hero, bool ifCanWin,
                           std::function<void(float)> onStartScoreCount) override;
    // The pin itself.
    engine::Vec3 GetAnimationPosition(Hero* hero) override;
};

} // namespace game

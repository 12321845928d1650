#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/capture/IAttackAnimation.h"

namespace engine {
class SceneObject;
}

namespace game {

// The fight on a multiplier pin: always won; the score counts up over the whole animation and
// the pin's flag comes down at the end.
class AttackAnimationMult : public engine::Component, public IAttackAnimation {
public:
    float _animTime = 0.5f; // seconds
    engine::Handle<engine::SceneObject> _flag;

    engine::Task<> Animate(Hero* hero, bool ifCanWin,
                           std::function<void(float)> onStartScoreCount) override;
    // The pin itself.
    engine::Vec3 GetAnimationPosition(Hero* hero) override;
};

} // namespace game

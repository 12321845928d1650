#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/hero/HeroAnimator.h"

namespace game {

class CharacterMove;
class RagdollController;

// A humanoid figure: ties its animation player, ragdoll and mover together.
class Character : public engine::Component {
public:
    float _height = 1.8f;
    engine::Handle<HeroAnimator> _heroAnimator;
    HeroAnimator::State _startAnimation = HeroAnimator::State::Idle; // kept, not read
    engine::Handle<RagdollController> _ragdollController;
    engine::Handle<game::CharacterMove> _characterMove;

    float Height() const { return _height; }
    game::CharacterMove* CharacterMove() const { return _characterMove.Get(); }
    float MoveTime(engine::Vec3 p1, engine::Vec3 p2) const;
    void PlayAnim(HeroAnimator::State state);
    // The player off, the body thrown as a ragdoll.
    void Kill(engine::Vec3 force);
    // Put at `pos`, the player on (greeting with Happy), the body kinematic again.
    void Resurect(engine::Vec3 pos);
    void Deactivate();
    // Facing away from p, horizontally.
    void LookAt(engine::Vec3 p);
    // Facing the reverse of (dir.x, 0, dir.z) when that is longer than 0.001.
    void RotateToTarget(engine::Vec3 dir);

protected:
    void OnFirstActive() override;
};

} // namespace game

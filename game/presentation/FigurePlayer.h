#pragma once

#include "engine/anim/Animator.h"
#include "game/hero/Character.h"
#include "game/hero/HeroAnimator.h"

namespace game {

// The animation player moving a figure's body; none for a missing figure or one without.
inline const engine::Animator* FigurePlayer(const Character* figure) {
    const HeroAnimator* animator = figure ? figure->_heroAnimator.Get() : nullptr;
    return animator ? animator->_animator.Get() : nullptr;
}

// Whether the figure's player is on and plays `state`.
inline bool IfFigurePlays(const Character* figure, HeroAnimator::State state) {
    const engine::Animator* player = FigurePlayer(figure);
    return player && player->Enabled() && player->CurrentState() == HeroAnimator::StateName(state);
}

} // namespace game

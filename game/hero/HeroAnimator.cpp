/*
 * Maps the figure's states to animation names and plays them through the animator handle; when the
 * handle is empty the calls do nothing.
 */
#include "game/hero/HeroAnimator.h"

#include "engine/anim/Animator.h"

namespace game {

std::string_view HeroAnimator::StateName(State state) {
    switch (state) {
    case State::Idle:
        return "Idle";
    case State::Run:
        return "Run";
    case State::Punch:
        return "Punch";
    case State::Happy:
        return "Happy";
    case State::HipHopDance:
        return "HipHopDance";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, since each of them
    // returns above.
    return "";
}

void HeroAnimator::PlayAnim(State state) {
    PlayAnim(StateName(state));
}

void HeroAnimator::PlayAnim(std::string_view state) {
    if (engine::Animator* animator = _animator.Get())
        animator->Play(state, 0, 0);
}

void HeroAnimator::Disable() {
    if (engine::Animator* animator = _animator.Get())
        animator->SetEnabled(false);
}

void HeroAnimator::Enable() {
    if (engine::Animator* animator = _animator.Get())
        animator->SetEnabled(true);
    PlayAnim(State::Happy);
}

} // namespace game

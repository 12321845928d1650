#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string_view>

namespace engine {
class Animator;
}

namespace game {

// Plays the figure's named animation states.
class HeroAnimator : public engine::Component {
public:
    enum class State : int { Idle = 0, Run = 1, Punch = 2, Happy = 3, HipHopDance = 4 };
    static std::string_view StateName(State state);

    engine::Handle<engine::Animator> _animator;

    void PlayAnim(State state);
    // From its start on layer 0, cutting what played; the state already playing restarts.
    void PlayAnim(std::string_view state);
    // The player off: the pose is no longer driven.
    void Disable();
    // The player on, greeting with Happy.
    void Enable();
};

} // namespace game

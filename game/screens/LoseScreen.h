#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "game/screens/screen_base.h"

namespace game {

// Shown when a level is lost: plays its animation and closes itself after a while.
class LoseScreen : public screen_base {
public:
    engine::Handle<engine::Animator> _animator;

    // Seconds from the first activation to the close.
    static constexpr float kCloseDelay = 2;

    // One at a time, from the "LoseScreen" template; `callback` runs when it closes.
    static void Create(WhateverType callback);

protected:
    void OnFirstActive() override;
};

} // namespace game

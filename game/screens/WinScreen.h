#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "game/screens/screen_base.h"

namespace game {

// Shown when a level is won; stays until its button closes it.
class WinScreen : public screen_base {
public:
    engine::Handle<engine::Button> _closeButton;

    // One at a time, from the "WinScreen" template; `callback` runs when it closes.
    static void Create(int score, WhateverType callback);
    void Init(int score);

protected:
    void OnFirstActive() override;

private:
    engine::ClickBinding m_close_binding;
};

} // namespace game

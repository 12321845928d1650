#include "game/screens/LoseScreen.h"

#include "game/util/Helper.h"

namespace game {

void LoseScreen::Create(WhateverType callback) {
    LoseScreen* screen = Helper::CreateFromResourcesOnce<LoseScreen>("LoseScreen");
    if (screen && callback)
        screen->SetCallback(std::move(callback));
}

void LoseScreen::OnFirstActive() {
    screen_base::OnFirstActive();
    WarnIfMissing(static_cast<bool>(_animator), "LoseScreen", "_animator",
                  "the lose animation does not play");
    Appeared();
    if (engine::Animator* animator = _animator.Get())
        animator->Play("LoseAnim");
    b_vip = true;
    // Dies with the component, so `this` is safe; a busy screen at that moment stays open.
    CallLater("Close", kCloseDelay, [this] { Close(); });
}

} // namespace game

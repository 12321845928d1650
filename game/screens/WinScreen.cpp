/*
 * Opens a win screen from its template and keeps it until the button is pressed; the base class
 * then slides it out and runs the callback.
 */
#include "game/screens/WinScreen.h"

#include "game/util/Helper.h"

namespace game {

void WinScreen::Create(int score, WhateverType callback) {
    (void)score;
    WinScreen* screen = Helper::CreateFromResourcesOnce<WinScreen>("WinScreen");
    if (screen && callback)
        screen->SetCallback(std::move(callback));
}

void WinScreen::Init(int score) {
    (void)score;
}

void WinScreen::OnFirstActive() {
    screen_base::OnFirstActive();
    WarnIfMissing(static_cast<bool>(_closeButton), "WinScreen", "_closeButton",
                  "it cannot be closed");
    // Opens in place with no slide, so the first press is accepted.
    Appeared();
    engine::Handle<WinScreen> self = this;
    m_close_binding.Bind(_closeButton.Get(), [self] {
        if (WinScreen* s = self.Get())
            s->Close();
    });
    // Newer screens now hide this one, and it slides back when they leave.
    b_vip = true;
}

} // namespace game

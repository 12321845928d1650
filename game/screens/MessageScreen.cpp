/*
 * Shows a text with a close button. The three creators differ only in the template they name; Make
 * does the rest, setting the callback and text on the new copy. The first activation slides it in
 * and binds the button.
 */
#include "game/screens/MessageScreen.h"

#include "game/util/Helper.h"

namespace game {

MessageScreen* MessageScreen::Create(std::string str, WhateverType callback) {
    return Make("MessageScreen", std::move(str), std::move(callback));
}

MessageScreen* MessageScreen::CreateWin(std::string str, WhateverType callback) {
    return Make("MessageScreenWin", std::move(str), std::move(callback));
}

MessageScreen* MessageScreen::CreateLose(std::string str, WhateverType callback) {
    return Make("MessageScreenLose", std::move(str), std::move(callback));
}

MessageScreen* MessageScreen::Make(std::string_view resource, std::string str,
                                   WhateverType callback) {
    MessageScreen* screen = Helper::CreateFromResourcesOnce<MessageScreen>(resource);
    if (!screen)
        return nullptr;
    // An empty callback is not passed on, so it cannot overwrite one the screen already has.
    if (callback)
        screen->SetCallback(std::move(callback));
    screen->Init(std::move(str));
    return screen;
}

void MessageScreen::Init(std::string str) {
    if (engine::Text* text = _text.Get())
        text->SetText(std::move(str));
}

void MessageScreen::OnFirstActive() {
    screen_base::OnFirstActive();
    WarnIfMissing(static_cast<bool>(_text), "MessageScreen", "_text", "the message is not shown");
    WarnIfMissing(static_cast<bool>(_closeButton), "MessageScreen", "_closeButton",
                  "it cannot be closed");
    // Close is ignored until this slide ends, about half a second; without a body the screen opens
    // at once.
    AnimateAppear();
    engine::Handle<MessageScreen> self = this;
    m_close_binding.Bind(_closeButton.Get(), [self] {
        if (MessageScreen* s = self.Get())
            s->Close();
    });
    // Set after the base step has pushed the screen, so it affects only screens that open later.
    b_vip = true;
}

} // namespace game

/*
 * Asks a yes/no question and reports the answer. Create copies the template and stores the
 * callback and text; the first activation ties the buttons to Close(true) and Close(false), which
 * start the exit and then pass the answer on.
 */
#include "game/screens/ConfirmPopup.h"

#include "game/util/Helper.h"

namespace game {

ConfirmPopup* ConfirmPopup::Create(std::string message, std::function<void(bool)> callback) {
    ConfirmPopup* popup = Helper::CreateFromResourcesOnce<ConfirmPopup>("ConfirmPopup");
    if (!popup)
        return nullptr;
    popup->_callback = std::move(callback);
    popup->SetMessage(std::move(message));
    return popup;
}

void ConfirmPopup::SetMessage(std::string message) {
    if (engine::Text* text = _text.Get())
        text->SetText(std::move(message));
}

void ConfirmPopup::Close(bool result) {
    // The exit starts first, but a popup with a body still exists while it slides out, so a Create
    // from inside the callback gets null.
    screen_base::Close();
    std::function<void(bool)> fn = _callback; // the callback may replace itself
    if (fn)
        fn(result);
}

void ConfirmPopup::OnFirstActive() {
    screen_base::OnFirstActive();
    WarnIfMissing(static_cast<bool>(_text), "ConfirmPopup", "_text", "the question is not shown");
    WarnIfMissing(static_cast<bool>(_yesButton), "ConfirmPopup", "_yesButton",
                  "it cannot be answered yes");
    WarnIfMissing(static_cast<bool>(_noButton), "ConfirmPopup", "_noButton",
                  "it cannot be answered no");
    Appeared();
    // The handle yields null once the popup is gone, so a late click does nothing.
    engine::Handle<ConfirmPopup> self = this;
    m_yes_binding.Bind(_yesButton.Get(), [self] {
        if (ConfirmPopup* s = self.Get())
            s->Close(true);
    });
    m_no_binding.Bind(_noButton.Get(), [self] {
        if (ConfirmPopup* s = self.Get())
            s->Close(false);
    });
}

} // namespace game

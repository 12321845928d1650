#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Text.h"
#include "game/screens/screen_base.h"

#include <functional>
#include <string>

namespace game {

// A yes/no question; the answer goes to the callback.
class ConfirmPopup : public screen_base {
public:
    engine::Handle<engine::Text> _text;
    engine::Handle<engine::Button> _yesButton;
    engine::Handle<engine::Button> _noButton;
    std::function<void(bool)> _callback;

    // None while a popup exists or when the template is missing.
    static ConfirmPopup* Create(std::string message, std::function<void(bool)> callback);

    void SetMessage(std::string message);
    using screen_base::Close;
    // Leaves as any screen does, and hands `result` to the callback on every press, also
    // while a slide keeps the popup from leaving.
    void Close(bool result);

protected:
    void OnFirstActive() override;

private:
    engine::ClickBinding m_yes_binding;
    engine::ClickBinding m_no_binding;
};

} // namespace game

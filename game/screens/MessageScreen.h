#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Text.h"
#include "game/screens/screen_base.h"

#include <string>
#include <string_view>

namespace game {

// A message with a close button, in a plain, a win or a lose look. One at a time, whatever
// the look.
class MessageScreen : public screen_base {
public:
    engine::Handle<engine::Text> _text;
    engine::Handle<engine::Button> _closeButton;

    // None while a message screen of any look exists (the text and callback are dropped)
    // or when the template is missing.
    static MessageScreen* Create(std::string str, WhateverType callback);
    static MessageScreen* CreateWin(std::string str, WhateverType callback);
    static MessageScreen* CreateLose(std::string str, WhateverType callback);

    void Init(std::string str);

protected:
    void OnFirstActive() override;

private:
    static MessageScreen* Make(std::string_view resource, std::string str, WhateverType callback);

    engine::ClickBinding m_close_binding;
};

} // namespace game

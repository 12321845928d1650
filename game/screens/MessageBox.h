#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Text.h"
#include "game/screens/screen_base.h"

#include <string>

namespace game {

// A box that collects messages, one line each, until it is closed.
class MessageBox : public screen_base {
public:
    engine::Handle<engine::Text> _text;
    engine::Handle<engine::Button> _closeButton;
    std::string m_full_message; // every line so far, each after a line break

    // Adds `message` to the open box, or to a new one. None (with the resources' log line)
    // when there is no open box and the template is missing.
    static MessageBox* Create(std::string message);

    void SetMessage(const std::string& message);
    bool AnimateDisappear(bool forced) override;
    void Delete() override;

protected:
    void OnFirstActive() override;

private:
    engine::ClickBinding m_close_binding;
    bool m_leaving = false; // closing: new lines go to a new box
};

} // namespace game

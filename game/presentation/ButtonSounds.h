#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"

#include <memory>
#include <vector>

namespace game {

// A soft tap for each press of the buttons it is given (the menu's, the kingdom's and the sound
// switch), heard even while the game is slowed. Controls that make a sound of their own are not
// given to it.
class ButtonSounds : public engine::Component {
public:
    // Designer values: the buttons that tap.
    std::vector<engine::Handle<engine::Button>> _buttons;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::vector<std::unique_ptr<engine::ClickBinding>> clicks_;
};

} // namespace game

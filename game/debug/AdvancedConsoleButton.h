#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ClickBinding.h"
#include "game/debug/AdvancedConsole.h"

namespace game {

// Opens the console when the interface button on its own object is clicked.
class AdvancedConsoleButton : public engine::Component {
public:
    engine::Handle<AdvancedConsole> _console;

    void ButtonClick();

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::ClickBinding click_;
};

} // namespace game

/*
 * Ties a click on the button of its own object, if it has one, to the console's visible flag; the
 * console's OnFrame then activates the panel.
 */
#include "game/debug/AdvancedConsoleButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

void AdvancedConsoleButton::OnFirstActive() {
    if (engine::Button* button = Owner().GetComponent<engine::Button>())
        click_.Bind(button, [this] { ButtonClick(); });
}

void AdvancedConsoleButton::OnDestroyed() {
    click_.Reset();
}

void AdvancedConsoleButton::ButtonClick() {
    if (AdvancedConsole* console = _console.Get())
        console->visible = true;
}

} // namespace game

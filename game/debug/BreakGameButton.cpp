/*
 * Ties the button of its own object, if it has one, to a handler that logs an error and then fails
 * in one of two ways, chosen by the click count.
 */
#include "game/debug/BreakGameButton.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"

#include <stdexcept>

namespace game {

void BreakGameButton::OnFirstActive() {
    if (engine::Button* button = Owner().GetComponent<engine::Button>())
        click_.Bind(button, [this] { ButtonClick(); });
}

void BreakGameButton::OnDestroyed() {
    click_.Reset();
}

void BreakGameButton::ButtonClick() {
    engine::Log::Error("Try to brek the game");
    ++n;
    // Clicks 1, 3 and 5 throw here; clicks 2, 4 and 6 go on to the empty handle.
    if (n % 2 != 0)
        throw std::runtime_error("Test Esception 2");
    // Use of an object that was never set.
    const engine::Handle<engine::SceneObject> nothing;
    nothing.Required().SetActive(true);
}

} // namespace game

/*
 * Turns a click on the assigned button into a request to leave the kingdom; the binding is dropped
 * on destruction because its callback captures a bare this.
 */
#include "game/core/BackToMenuButton.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/core/GameController.h"

namespace game {

void BackToMenuButton::OnCreated() {
    if (!_button)
        engine::Log::Warning("BackToMenuButton on \"" + Owner().Name() +
                             "\" has no button to listen to; the kingdom cannot be left by it");
    click_.Bind(_button.Get(), [this] { OnClick(); });
}

void BackToMenuButton::OnDestroyed() {
    click_.Reset();
}

void BackToMenuButton::OnClick() {
    // Without a live controller the click does nothing.
    if (GameController* controller = GameController::Instance.Get())
        controller->GoToMenuFromKingdom();
}

} // namespace game

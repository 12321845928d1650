/*
 * Ties a click on the designer's button to GameController::GoToKingdom, from first activation
 * until the component is destroyed.
 */
#include "game/meta/KingdomButton.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/core/GameController.h"

namespace game {

void KingdomButton::OnFirstActive() {
    if (!_button)
        engine::Log::Warning(
            "KingdomButton on \"" + Owner().Name() +
            "\" has no button to listen to; the kingdom cannot be reached from it");
    click_.Bind(_button.Get(), [this] { OnClick(); });
}

void KingdomButton::OnDestroyed() {
    click_.Reset();
}

void KingdomButton::OnClick() {
    // The controller is looked up at each click; without one the click does nothing.
    if (GameController* game = GameController::Instance.Get())
        game->GoToKingdom();
}

} // namespace game

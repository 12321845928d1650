#include "game/core/BackToMenuButton.h"

#include "game/core/GameController.h"

namespace game {

void BackToMenuButton::OnClick() {
    if (GameController* controller = GameController::Instance.Get())
        controller->GoToMenuFromKingdom();
}

} // namespace game

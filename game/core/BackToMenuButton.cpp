#include "game/core/BackToMenuButton.h"

#include "game/core/GameController.h"

namespace game {

void BackToMenuButton::OnCreated() {
    click_.Bind(_button.Get(), [this] { OnClick(); });
}

void BackToMenuButton::OnDestroyed() {
    click_.Reset();
}

void BackToMenuButton::OnClick() {
    if (GameController* controller = GameController::Instance.Get())
        controller->GoToMenuFromKingdom();
}

} // namespace game

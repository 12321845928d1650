#include "game/core/StartGameButton.h"

#include "game/core/EventsManager.h"

namespace game {

void StartGameButton::OnCreated() {
    click_.Bind(_button.Get(), [this] { OnClick(); });
}

void StartGameButton::OnDestroyed() {
    click_.Reset();
}

void StartGameButton::OnClick() {
    EventsManager::OnStartGameClicked.Raise();
}

} // namespace game

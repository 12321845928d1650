#include "game/core/StartGameButton.h"

#include "game/core/EventsManager.h"

namespace game {

void StartGameButton::OnClick() {
    EventsManager::OnStartGameClicked.Raise();
}

} // namespace game

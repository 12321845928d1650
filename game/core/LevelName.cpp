#include "game/core/LevelName.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelNameHelper.h"

namespace game {

std::string LevelName::Caption(int levelNum) {
    return "World: " + std::to_string(static_cast<long long>(levelNum) + 1); // no wrap at the top
}

void LevelName::OnFirstActive() {
    EventsManager::OnLevelNumChanged.Subscribe(this, &LevelName::OnLevelNumChanged);
    Show(LevelNameHelper::GetLevelNum());
}

void LevelName::OnDestroyed() {
    // Removing a handler that never subscribed does nothing.
    EventsManager::OnLevelNumChanged.Unsubscribe(this, &LevelName::OnLevelNumChanged);
}

void LevelName::OnLevelNumChanged(int levelNum) {
    Show(levelNum);
}

void LevelName::Show(int levelNum) {
    if (_text)
        _text->SetText(Caption(levelNum));
}

} // namespace game

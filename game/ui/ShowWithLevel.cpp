#include "game/ui/ShowWithLevel.h"

#include "engine/core/SceneObject.h"
#include "game/core/EventsManager.h"
#include "game/core/LevelNameHelper.h"

namespace game {

// Created is when the object first becomes active; subscribing here rather than at the next
// frame's start misses no state change raised in between.
void ShowWithLevel::OnCreated() {
    Show(false);
    EventsManager::OnStageStateChanged.Subscribe(this, &ShowWithLevel::OnStageStateChanged);
}

void ShowWithLevel::OnDestroyed() {
    EventsManager::OnStageStateChanged.Unsubscribe(this, &ShowWithLevel::OnStageStateChanged);
}

void ShowWithLevel::Show(bool flag) {
    for (const engine::Handle<engine::SceneObject>& object : _objects)
        if (engine::SceneObject* o = object.Get())
            o->SetActive(flag);
    _ifShown = flag;
}

void ShowWithLevel::OnStageStateChanged(StageState state) {
    switch (state) {
    case StageState::Win:
    case StageState::Lose:
        if (_ifShown)
            Show(false);
        break;
    case StageState::Game:
        if (LevelNameHelper::GetLevelFileName() == _levelName)
            Show(true);
        break;
    case StageState::Pause:
    case StageState::Wait:
        break;
    }
}

} // namespace game

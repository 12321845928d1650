#include "game/ui/HideAfterLevel.h"

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "engine/core/SceneObject.h"
#include "game/core/EventsManager.h"

#include <limits>
#include <utility>

namespace game {

namespace {

int WholeMilliseconds(float seconds) {
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!(ms > 0.0)) // NaN too
        return 0;
    if (ms >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(ms); // toward zero
}

// Holds copies of the handles only, so nothing refers to the component across the wait.
engine::Task<void> HideLater(std::vector<engine::Handle<engine::SceneObject>> objects, int ms) {
    co_await engine::Delay(ms);
    for (const engine::Handle<engine::SceneObject>& object : objects)
        if (engine::SceneObject* o = object.Get())
            o->SetActive(false);
}

} // namespace

// Created is when the object first becomes active; see ShowWithLevel.
void HideAfterLevel::OnCreated() {
    EventsManager::OnStageStateChanged.Subscribe(this, &HideAfterLevel::OnStageStateChanged);
}

void HideAfterLevel::OnDestroyed() {
    EventsManager::OnStageStateChanged.Unsubscribe(this, &HideAfterLevel::OnStageStateChanged);
}

void HideAfterLevel::HideWithDelay(float time) {
    HideLater(_objects, WholeMilliseconds(time)).Detach();
}

void HideAfterLevel::OnStageStateChanged(StageState state) {
    if (state == StageState::Win)
        HideWithDelay(kHideAfterWin);
}

} // namespace game

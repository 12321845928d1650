/*
 * Turns a click on the assigned button into the shared start request, which GameController answers
 * with a level or the kingdom; the binding is dropped on destruction because its callback captures
 * this.
 */
#include "game/core/StartGameButton.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/core/EventsManager.h"

namespace game {

void StartGameButton::OnCreated() {
    if (!_button)
        engine::Log::Warning("StartGameButton on \"" + Owner().Name() +
                             "\" has no button to listen to; the game cannot be started from it");
    click_.Bind(_button.Get(), [this] { OnClick(); });
}

void StartGameButton::OnDestroyed() {
    click_.Reset();
}

void StartGameButton::OnClick() {
    EventsManager::OnStartGameClicked.Raise();
}

} // namespace game

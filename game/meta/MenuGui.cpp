/*
 * Switches groups of widgets on and off from two separate events. The game state decides the
 * start, kingdom, name and progress groups, while the stage state alone decides the restart
 * button. On first activation the current game state is also applied by hand, after subscribing.
 */
#include "game/meta/MenuGui.h"

#include "engine/core/SceneObject.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"

namespace game {

namespace {

void SetActive(const engine::Handle<engine::SceneObject>& group, bool on) {
    if (engine::SceneObject* object = group.Get())
        object->SetActive(on);
}

} // namespace

void MenuGui::OnFirstActive() {
    EventsManager::OnGameStateChanged.Subscribe(this, &MenuGui::OnGameStateChanged);
    EventsManager::OnStageStateChanged.Subscribe(this, &MenuGui::OnStageStateChanged);
    subscribed_ = true;
    // The controller may have announced its first state before this subscribed.
    if (GameController* game = GameController::Instance.Get())
        OnGameStateChanged(game->State());
}

void MenuGui::OnDestroyed() {
    if (!subscribed_)
        return;
    EventsManager::OnGameStateChanged.Unsubscribe(this, &MenuGui::OnGameStateChanged);
    EventsManager::OnStageStateChanged.Unsubscribe(this, &MenuGui::OnStageStateChanged);
    subscribed_ = false;
}

void MenuGui::OnGameStateChanged(GameState state) {
    // All five groups go off first, so each case below lists only what it shows and nothing stays
    // on from the state before. The restart button is left out because OnStageStateChanged governs
    // it.
    for (const auto* group :
         {&_startButton, &_kingdomButton, &_gameName, &_levelName, &_kingdomGui})
        SetActive(*group, false);
    switch (state) {
    case GameState::Menu:
        SetActive(_startButton, true);
        SetActive(_kingdomButton, true);
        SetActive(_gameName, true);
        break;
    case GameState::Stage:
        SetActive(_levelName, true);
        break;
    case GameState::Kingdom:
        // The start button serves both the menu and the kingdom.
        SetActive(_startButton, true);
        SetActive(_kingdomGui, true);
        break;
    // Nothing is switched back on, so these groups stay hidden during a walk.
    case GameState::Loading:
        break;
    }
}

void MenuGui::OnStageStateChanged(StageState state) {
    SetActive(_restartButton, state == StageState::Game);
}

} // namespace game
